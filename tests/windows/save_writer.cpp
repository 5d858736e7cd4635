// Saves one file over and over, two versions by turns, until it is killed:
// what the end of the program in the middle of a save leaves behind.
//   save_writer FILE SIZE_A SIZE_B
// Version A is SIZE_A bytes of 'A', version B SIZE_B bytes of 'B'; a line
// "saved" after each save tells the test the file is there.
#include <cstdlib>
#include <iostream>
#include <string>

#include "os/file_io.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: save_writer FILE SIZE_A SIZE_B\n";
    return 2;
  }
  const std::string versions[] = {std::string(std::strtoul(argv[2], nullptr, 10), 'A'),
                                  std::string(std::strtoul(argv[3], nullptr, 10), 'B')};
  for (unsigned long n = 0;; ++n) {
    const zwerk::file_io::Cause cause = zwerk::file_io::ReplaceFile(argv[1], versions[n % 2]);
    if (!cause.empty()) {
      std::cerr << "save_writer: " << cause << "\n";
      return 1;
    }
    std::cout << "saved" << std::endl;
  }
}
