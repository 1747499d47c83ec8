// Draws the interface icons into the content folder (by default the source tree's
// content/), as content/images/<name>.png.
//
//   limo_imagegen [CONTENT_DIR]
#include <cstdio>
#include <string>

#include "tools/imagegen/icons.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: limo_imagegen [CONTENT_DIR]\n");
    return 2;
  }
  const std::string root = argc == 2 ? argv[1] : LIMO_CONTENT_DIR;
  std::string error;
  if (!imagegen::WriteImages(root, error)) {
    std::fprintf(stderr, "limo_imagegen: %s\n", error.c_str());
    return 1;
  }
  std::printf("limo_imagegen: %zu images written under %s/images\n", imagegen::DrawIcons().size(), root.c_str());
  return 0;
}
