/*
 * Opens documents built from object bodies, maps between objects and their numbers, and runs shell
 * commands on files written to a folder per process.
 */
#include "FormsSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace formstest {

QVX_PDFDoc FromBodies(const std::vector<std::string>& bodies) { return pagetest::Open(MakePdf(bodies)); }

QVX_Obj ObjectAt(QVX_PDFDoc doc, unsigned number) {
  QVX_Obj obj = nullptr;
  EXPECT_OK(QVX_SDFDocGetObj(reinterpret_cast<QVX_SDFDoc>(doc), number, &obj));
  return obj;
}

unsigned NumberOf(QVX_Obj obj) {
  QVX_UInt32 number = 0;
  EXPECT_OK(QVX_ObjGetObjNum(obj, &number));
  return number;
}

bool Have(const std::string& program) { return Run("command -v " + program + " >/dev/null 2>&1") == 0; }

// Error output is merged into the captured text. If the pipe cannot be opened, `output` stays
// untouched and the result is -1, which also stands for a shell that did not exit normally.
int Run(const std::string& command, std::string* output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const int status = ::pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ScratchFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vlm-forms-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  // The unnamed stream is destroyed at the end of this statement, so the file is closed before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace formstest
