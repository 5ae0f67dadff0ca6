// What the two promotion rows share: the twin layout of a product of the same maker, with its
// picture on the left, its name above and a short description beside the picture, on phones and
// tablets alike. The rows have no action of their own (the about page's product rows open the
// products); the description can be neither edited nor selected.
//
// Not a runtime class of its own: ZentakPagewellCell and ZentakAdCell derive from it in C++ and
// from PSTableCell in the runtime, each with its content. The cells keep no fields: the picture,
// the name and the description, their last three subviews in that order, belong to the view tree.
#pragma once

#include "FixedCell.h"

class PromotionCell : public FixedCell {
 public:
  static constexpr CGFloat kHeight = 180;

  struct Content {
    const char* imageFile;  // in the bundle's folder
    const char* name;
    const char* description;
  };

 protected:
  PromotionCell(Class cls, const Content& content);

 private:
  void buildViews() override;

  const Content& content_;
};
