/*
 * Gathers helpers shared by the tests. They encode hand-built sample layouts with libpng, rewrite
 * a PNG header to claim another size, make temporary folders and read and write whole files. They
 * also run a program to its end or keep it running behind pipes, and parse CR LF text, creation
 * stamps, pixel art and folder listings. The Rgb layout builders take Colour values with red in
 * the low byte, and EncodePng packs their samples by bit depth. RunProcess collects output in
 * files; RunningProcess reads standard output through a pipe that WaitForOutput or Wait must keep
 * draining, and kills a child that is still running when it is destroyed.
 */
#include "testing/test_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Spawned programs get the test's own environment through environ.
extern char** environ;

namespace testing_util {

namespace {

// This is the libpng write callback: the io pointer is the std::string given to png_set_write_fn,
// so the encoded bytes pile up in EncodePng's out.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Returns the samples per pixel for a colour type; a palette pixel is a single index. Any other
// type, including RGB with alpha (6), counts as four.
int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

std::string EncodePng(const PngLayout& layout) {
  std::string out;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp back to this point; the write and info structs are freed
  // before the exception is thrown.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("EncodePng failed");
  }
  png_set_write_fn(png, &out, AppendToString, NoFlush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth,
               layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Colour keeps red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23, so 0x3366CC becomes
  // the entry (0xCC, 0x66, 0x33).
  std::vector<png_color> palette;
  for (Colour c : layout.palette) {
    palette.push_back({static_cast<png_byte>(c & 255),
                       static_cast<png_byte>((c >> 8) & 255),
                       static_cast<png_byte>((c >> 16) & 255)});
  }
  if (!palette.empty()) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  // Palette alpha wins over a colour key, because only one tRNS chunk is written.
  if (!layout.paletteAlpha.empty()) {
    std::vector<png_byte> alpha(layout.paletteAlpha.begin(),
                                layout.paletteAlpha.end());
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()),
                 nullptr);
  } else if (layout.hasKey) {
    // The gray level of the key reuses keyRed, so gray layouts set their key through that field.
    png_color_16 colour{};
    colour.red = layout.keyRed;
    colour.green = layout.keyGreen;
    colour.blue = layout.keyBlue;
    colour.gray = layout.keyRed;
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);

  int channels = ChannelsOf(layout.colourType);
  size_t row_samples = static_cast<size_t>(layout.width) * channels;
  // The row byte count rounds packed bits up: 5 gray samples at 2 bits are 10 bits, which makes 2
  // bytes.
  size_t row_bytes = (row_samples * layout.bitDepth + 7) / 8;
  // Rows start zeroed, and the sub-byte branch below relies on that because it ORs samples into
  // place.
  std::vector<std::vector<png_byte>> rows(layout.height,
                                          std::vector<png_byte>(row_bytes));
  for (int y = 0; y < layout.height; ++y) {
    std::vector<png_byte>& row = rows[y];
    for (size_t i = 0; i < row_samples; ++i) {
      // samples must hold height × row_samples values, one row after another.
      uint16_t v = layout.samples[y * row_samples + i];
      // 16-bit samples are stored big-endian, high byte first, as PNG requires.
      if (layout.bitDepth == 16) {
        row[2 * i] = static_cast<png_byte>(v >> 8);
        row[2 * i + 1] = static_cast<png_byte>(v & 255);
      } else if (layout.bitDepth == 8) {
        row[i] = static_cast<png_byte>(v);
      } else {
        // Below 8 bits, samples pack from the high bit down: at depth 2, sample 5 starts at bit
        // 10, so it goes in byte 1 with shift 8 − 2 − 2 = 4.
        size_t bit = i * layout.bitDepth;
        int shift = 8 - layout.bitDepth - static_cast<int>(bit % 8);
        row[bit / 8] |= static_cast<png_byte>(v << shift);
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // png_write_image takes whole rows and runs the Adam7 passes itself when the layout is
  // interlaced.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Rewrites only the IHDR width and height of an encoded PNG and leaves the image data as it was
// encoded.
std::string WithHeaderSize(std::string png, uint32_t width, uint32_t height) {
  // Signature (8), length (4), "IHDR" (4), then width and height.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      png[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  // The CRC covers the chunk type and its 13 data bytes, which is 17 bytes from offset 12; the CRC
  // itself sits right after them, at 29.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(&png[12]), 17);
  put(29, static_cast<uint32_t>(crc));
  return png;
}

PngLayout RgbLayout(int width, int height, const std::vector<Colour>& pixels,
                    bool interlaced) {
  // Only width, height, interlacing and samples are set; the bit depth and colour type keep
  // PngLayout's defaults.
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.interlaced = interlaced;
  layout.samples.reserve(pixels.size() * 3);
  for (Colour c : pixels) {
    layout.samples.push_back(c & 255);
    layout.samples.push_back((c >> 8) & 255);
    layout.samples.push_back((c >> 16) & 255);
  }
  return layout;
}

std::string RgbPng(int width, int height, const std::vector<Colour>& pixels,
                   bool interlaced) {
  return EncodePng(RgbLayout(width, height, pixels, interlaced));
}

PngLayout RgbAlphaLayout(int width, int height,
                         const std::vector<Colour>& pixels) {
  PngLayout layout = RgbLayout(width, height, pixels, false);
  // Colour type 6 is RGB with alpha. Each pixel's three samples are copied and an alpha of (37p +
  // 1) mod 256 is added, so pixel 0 gets 1 and pixel 7 gets 4.
  layout.colourType = 6;
  std::vector<uint16_t> samples;
  samples.reserve(pixels.size() * 4);
  for (size_t p = 0; p < pixels.size(); ++p) {
    samples.insert(samples.end(), &layout.samples[3 * p],
                   &layout.samples[3 * p + 3]);
    samples.push_back(static_cast<uint16_t>((37 * p + 1) % 256));
  }
  layout.samples = std::move(samples);
  return layout;
}

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "converters_test_XXXXXX")
          .string();
  // mkdtemp overwrites the XXXXXX in place, so the pattern has to be a writable buffer; if no
  // folder is made, the constructor throws.
  char* made = mkdtemp(&pattern[0]);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TempDir::~TempDir() {
  // Removal goes through the shell with the path in single quotes. A failure is only printed to
  // stderr, because throwing from a destructor would end the program.
  std::string command = "rm -rf '" + path_ + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "could not remove %s\n", path_.c_str());
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Any existing file is truncated; write errors are not reported.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives an empty string.
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat st;
  // lstat is used, so a symbolic link counts as existing even when its target is gone.
  return lstat(path.c_str(), &st) == 0;
}

ProcessResult RunProcess(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& stdin_text,
                         const std::string& cwd) {
  // The child's standard streams go through files in a private TempDir, so it can write any amount
  // while the parent only waits. The folder is removed when the function returns.
  TempDir io;
  std::string in_path = io.File("stdin");
  std::string out_path = io.File("stdout");
  std::string err_path = io.File("stderr");
  WriteFile(in_path, stdin_text);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string shell_command;
  std::vector<std::string> argv_text;
  // With a folder, sh -c receives the script, then cwd as $0 and the program and its args as $@,
  // so the script enters the folder and execs the program there.
  if (!cwd.empty()) {
    // posix_spawn has no portable chdir before glibc 2.29's extension on
    // every system; go through the shell's cd instead.
    argv_text = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", cwd, program};
  } else {
    argv_text = {program};
  }
  for (const std::string& a : args) argv_text.push_back(a);
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  pid_t pid;
  // argv[0] is the path that is run: /bin/sh when there is a folder, program otherwise.
  // posix_spawn does not search PATH.
  int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result{-1, "", ""};
  // A failed spawn yields exit status −1 and empty output.
  if (spawned != 0) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  // Death by a signal maps to 128 plus the signal number, as shells report it: SIGKILL gives 137.
  if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

// Starts program with its stdin and stdout on pipes and its stderr in a file in errDir_. On any
// failure the constructor returns before pid_ and the descriptors are assigned.
RunningProcess::RunningProcess(const std::string& program,
                               const std::vector<std::string>& args,
                               const std::string& cwd,
                               long long file_size_limit) {
  // The path is built before fork, so the child only uses it.
  const std::string err_path = errDir_.File("stderr");
  std::vector<std::string> argv_text = {program};
  for (const std::string& a : args) argv_text.push_back(a);
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int in_pipe[2], out_pipe[2];
  // O_CLOEXEC keeps the parent's pipe ends out of the executed program; the copies dup2 places on
  // 0 and 1 do not carry the flag.
  if (pipe2(in_pipe, O_CLOEXEC) != 0) return;
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close(in_pipe[0]);
    close(in_pipe[1]);
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err_fd >= 0) dup2(err_fd, 2);
    // Exit status 127 marks a child that could not enter the folder or exec the program.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    // A negative limit means no limit; otherwise RLIMIT_FSIZE caps every file the program writes.
    if (file_size_limit >= 0) {
      struct rlimit limit;
      limit.rlim_cur = static_cast<rlim_t>(file_size_limit);
      limit.rlim_max = static_cast<rlim_t>(file_size_limit);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes the child's ends, so closing inFd_ gives the child end of input, and reads
  // on outFd_ return 0 once every copy of the child's stdout is closed.
  close(in_pipe[0]);
  close(out_pipe[1]);
  if (pid < 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    return;
  }
  pid_ = pid;
  inFd_ = in_pipe[1];
  outFd_ = out_pipe[0];
}

RunningProcess::~RunningProcess() {
  // Only a child that has not yet been reaped is killed and then reaped here.
  if (pid_ > 0 && endedStatus_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  CloseInput();
  if (outFd_ >= 0) close(outFd_);
}

// Makes one poll and at most one read of up to 4096 bytes. A read of 0 means the output has ended
// and closes outFd_, which stops both waiting loops; a timeout or an error just returns.
void RunningProcess::ReadAvailable(int timeout_ms) {
  if (outFd_ < 0) return;
  struct pollfd p = {outFd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char chunk[4096];
  ssize_t n = read(outFd_, chunk, sizeof chunk);
  if (n > 0) {
    out_.append(chunk, static_cast<size_t>(n));
  } else if (n == 0) {
    close(outFd_);
    outFd_ = -1;
  }
}

// Searches everything read so far, so text seen by an earlier call is found again at once. Returns
// false at the deadline or when the output ends first.
bool RunningProcess::WaitForOutput(const std::string& text, int timeout_ms) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (out_.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 || outFd_ < 0) return false;
    ReadAvailable(static_cast<int>(left));
  }
  return true;
}

void RunningProcess::Signal(int signal_number) {
  if (pid_ > 0 && endedStatus_ < 0) kill(pid_, signal_number);
}

// Writes until the whole text is sent, retrying after EINTR. Returns false when input is already
// closed or a write fails.
bool RunningProcess::Send(const std::string& text) {
  size_t sent = 0;
  while (inFd_ >= 0 && sent < text.size()) {
    ssize_t n = write(inFd_, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return sent == text.size();
}

void RunningProcess::CloseInput() {
  if (inFd_ >= 0) close(inFd_);
  inFd_ = -1;
}

void RunningProcess::CloseOutput() {
  if (outFd_ >= 0) close(outFd_);
  outFd_ = -1;
}

// Polls without blocking. Once the child is reaped, its status is kept in endedStatus_, since
// waitpid cannot report the same child twice.
bool RunningProcess::Running() {
  if (pid_ <= 0 || endedStatus_ >= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  endedStatus_ = status;
  return false;
}

// After a finished Wait, pid_ is −1 and the saved exitStatus_ is returned. On timeout the child is
// killed and reaped and the result is −1.
int RunningProcess::Wait(int timeout_ms) {
  if (pid_ <= 0) return exitStatus_;
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Starts from a status that Running may already have collected.
  int status = endedStatus_;
  while (status < 0) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    // Keep the program's output flowing so a full pipe cannot stall it.
    ReadAvailable(10);
    // With the output closed, ReadAvailable returns at once, so this short sleep keeps the loop
    // from spinning.
    if (outFd_ < 0) usleep(1000);
  }
  pid_ = -1;
  // After exit, drains what is left for at most 100 polls of 100 ms each, stopping at end of
  // output.
  for (int i = 0; outFd_ >= 0 && i < 100; ++i) ReadAvailable(100);
  if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exitStatus_ = 128 + WTERMSIG(status);
  return exitStatus_;
}

std::string RunningProcess::err() const {
  return ReadFile(errDir_.File("stderr"));
}

// Splits on CR LF only; a last piece without CR LF is kept with "<no CR LF>" appended. For
// example, "a\r\nb" gives {"a", "b<no CR LF>"}, and empty text gives no lines.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

namespace {

// The number written by the digits of text at [start, start + n), or -1
// when one of them is no digit.
int DigitsAt(const std::string& text, size_t start, size_t n) {
  int value = 0;
  for (size_t i = start; i < start + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

// Checks the length, the prefix and the separators, then the ranges of the digits. Day 31 is
// accepted for any month, and any four digits pass as the year.
bool IsCreationLine(const std::string& line) {
  // ";auto created yyyy/mm/dd hh:ii:ss", checked without std::regex, whose
  // g++ 12 headers do not compile warning-free under the sanitizers.
  static const std::string kPrefix = ";auto created ";
  static const std::string kShape = "0000/00/00 00:00:00";
  if (line.size() != kPrefix.size() + kShape.size() ||
      line.compare(0, kPrefix.size(), kPrefix) != 0) {
    return false;
  }
  size_t p = kPrefix.size();
  for (size_t i = 0; i < kShape.size(); ++i) {
    // A zero in kShape stands for a digit that DigitsAt checks below; every other character must
    // match exactly.
    if (kShape[i] != '0' && line[p + i] != kShape[i]) return false;
  }
  int year = DigitsAt(line, p, 4), month = DigitsAt(line, p + 5, 2),
      day = DigitsAt(line, p + 8, 2), hour = DigitsAt(line, p + 11, 2),
      minute = DigitsAt(line, p + 14, 2), second = DigitsAt(line, p + 17, 2);
  return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

// Returns the CR LF lines after the first two; text with two lines or fewer gives none.
std::vector<std::string> BodyLines(const std::string& text) {
  std::vector<std::string> lines = CrLfLines(text);
  if (lines.size() <= 2) return {};
  return std::vector<std::string>(lines.begin() + 2, lines.end());
}

// Turns pixel art into Colour values in reading order, looking each character up in legend, where
// the first match wins. Every row must be as long as the first, and an unknown character throws.
std::vector<Colour> PixelsFromRows(
    const std::vector<std::string>& rows,
    const std::vector<std::pair<char, Colour>>& legend) {
  std::vector<Colour> pixels;
  for (const std::string& row : rows) {
    if (row.size() != rows[0].size()) {
      throw std::runtime_error("PixelsFromRows: rows of unequal length");
    }
    for (char symbol : row) {
      size_t k = 0;
      while (k < legend.size() && legend[k].first != symbol) ++k;
      if (k == legend.size()) {
        throw std::runtime_error(std::string("PixelsFromRows: no colour for ") +
                                 symbol);
      }
      pixels.push_back(legend[k].second);
    }
  }
  return pixels;
}

// Throws when Allocate fails or pixels does not hold exactly width × height values. With RGB
// alpha, each alpha is 37x + 11y + 1 cut to 8 bits, so pixel (7, 0) gets 4.
void FillImage(int width, int height, const std::vector<Colour>& pixels,
               common::Image* image, int bytes_per_pixel) {
  if (!image->Allocate(width, height, bytes_per_pixel) ||
      pixels.size() != static_cast<size_t>(width) * height) {
    throw std::runtime_error("FillImage: bad size");
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image->MutableRow(y);
    for (int x = 0; x < width; ++x) {
      Colour c = pixels[static_cast<size_t>(y) * width + x];
      uint8_t* p = row + static_cast<size_t>(x) * bytes_per_pixel;
      p[common::Image::kRed] = c & 255;
      p[common::Image::kGreen] = (c >> 8) & 255;
      p[common::Image::kBlue] = (c >> 16) & 255;
      if (bytes_per_pixel == common::Image::kRgbAlphaBytes) {
        p[3] = static_cast<uint8_t>(37 * x + 11 * y + 1);
      }
    }
  }
}

// Returns the sorted names, not paths, of entries that end in ".png"; a bare ".png" is skipped. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> PngFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(dir.c_str())) {
    while (dirent* entry = readdir(folder)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        names.push_back(name);
      }
    }
    closedir(folder);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Looks for the report text of the sanitizers and of undefined-behaviour checks in a child's
// standard error.
bool SanitizerSpoke(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

}  // namespace testing_util
