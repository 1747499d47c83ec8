// Draws the interface icons into the content folder (by default the source tree's
// content/), as content/images/<name>.png.
//
//   limo_imagegen [CONTENT_DIR]
//   limo_imagegen --app-icons DIR     the application icon, as DIR/<size>x<size>/apps/limo.png
#include <cstdio>
#include <string>

#include "tools/imagegen/icons.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--app-icons") {
    std::string error;
    if (!imagegen::WriteAppIcons(argv[2], error)) {
      std::fprintf(stderr, "limo_imagegen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: limo_imagegen [CONTENT_DIR] | --app-icons DIR\n");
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
