// zelmor: packs a Z80 program assembled by TASM into a TI-85 string file.
#include <cstdio>
#include <string_view>
#include <vector>

#include "run.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return zelmor::run_packer(args, stdout);
}
