// What the two promotion rows share: the twin layout of a product of the same maker, with its
// picture on the left, its name above and a short description beside the picture. The rows have
// no action of their own (the about page's product rows open the products); the description can
// be neither edited nor selected.
//
// Not a runtime class of its own: ZentakPagewellCell and ZentakAdCell derive from it in C++ and
// from PSTableCell in the runtime, each with its content. The cells keep no fields: the picture,
// the name and the description, the last three subviews in that order, belong to the view tree.
#pragma once

#include "preferences/PSTableCell.h"

class PromotionCell : public PSTableCell {
 public:
  static constexpr CGFloat kHeight = 180;

  struct Content {
    const char* imageFile;  // in the bundle's folder
    const char* name;
    const char* description;
  };

  // Message "preferredHeightForWidth:" of both rows.
  float preferredHeightForWidth(float width);

 protected:
  explicit PromotionCell(Class cls);
  // The rows' initWithSpecifier:: the platform's initialiser, then the views with `content`.
  id initWithSpecifierAndContent(const id& specifier, const Content& content);

 private:
  void buildViews(const Content& content);
};
