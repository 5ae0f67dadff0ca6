/*
 * Turns the tail of the application's opened-URL record into dump lines; dumped_ is the index of
 * the first URL not yet shown.
 */
#include "host/OpenedURLLines.h"

#include "host/DumpFormat.h"
#include "uikit/UIApplication.h"

namespace zk::device {

void OpenedURLLines::skipOpenedSoFar() { dumped_ = UIApplication::sharedApplication()->openedURLs().size(); }

std::vector<std::string> OpenedURLLines::take() {
  const auto urls = UIApplication::sharedApplication()->openedURLs();
  if (urls.size() < dumped_) dumped_ = 0;  // the record was cleared meanwhile
  std::vector<std::string> lines;
  for (std::size_t i = dumped_; i < urls.size(); ++i) lines.push_back(DumpLine("opened-url").word(urls[i]));
  // With two URLs dumped and four recorded, entries 2 and 3 were just shown.
  dumped_ = urls.size();
  return lines;
}

}  // namespace zk::device
