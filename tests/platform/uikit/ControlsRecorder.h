// A target and delegate for the control tests, written as a host would write one: a runtime class
// whose methods the controls reach by message. Every call lands in one log, in order, so a test
// can check what was sent and when; hooks let a test act from inside a call, as screens do.
#pragma once

#include "uikit/UITextField.h"

#include <functional>
#include <string>
#include <vector>

class ControlsRecorder : public Object {
 public:
  explicit ControlsRecorder(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls =
        ClassBuilder<ControlsRecorder>("ControlsRecorder", Object::staticClass())
            .method<&ControlsRecorder::valueChanged>("valueChanged:")
            .method<&ControlsRecorder::editingChanged>("editingChanged:")
            .method<&ControlsRecorder::shouldReturn>("textFieldShouldReturn:")
            .method<&ControlsRecorder::didEndEditing>("textFieldDidEndEditing:")
            .method<&ControlsRecorder::clicked>("alertView:clickedButtonAtIndex:")
            .method<&ControlsRecorder::didDismiss>("alertView:didDismissWithButtonIndex:")
            .done();
    return cls;
  }
  static std::shared_ptr<ControlsRecorder> make() {
    return std::static_pointer_cast<ControlsRecorder>(send<id>(staticClass(), "new"_sel));
  }
  // Targets both control events on `control`.
  void listenTo(UIControl& control) {
    control.addTarget(shared_from_this(), "valueChanged:"_sel, UIControlEventValueChanged);
    control.addTarget(shared_from_this(), "editingChanged:"_sel, UIControlEventEditingChanged);
  }

  void valueChanged(id sender) { note("valueChanged", sender); }
  void editingChanged(id sender) { note("editingChanged", sender); }
  bool shouldReturn(id field) {
    note("shouldReturn", field);
    if (onShouldReturn) onShouldReturn(field);
    return returnAnswer;
  }
  void didEndEditing(id field) { note("didEndEditing", field); }
  void clicked(id alert, NSInteger index) {
    note("clicked " + std::to_string(index), alert);
    if (onClicked) onClicked(alert);
  }
  void didDismiss(id alert, NSInteger index) { note("didDismiss " + std::to_string(index), alert); }

  std::vector<std::string> log;
  std::vector<id> senders;
  // Called with each sender as it is logged (a control's state at the time of its event).
  std::function<std::string(const id&)> sample;
  std::vector<std::string> samples;
  bool returnAnswer = true;
  std::function<void(const id&)> onShouldReturn;
  std::function<void(const id&)> onClicked;

 private:
  void note(std::string what, const id& sender) {
    log.push_back(std::move(what));
    senders.push_back(sender);
    if (sample) samples.push_back(sample(sender));
  }
};
