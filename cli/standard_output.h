#pragma once

#include <array>
#include <streambuf>

// Standard output as the commands write it: buffered (by lines on a
// terminal), every write checked, and the first failure kept with the
// system's reason (a full disk, the file-size limit), so that a cut result is
// never reported as a success. Once a write failed, the rest is dropped
// rather than written after a gap.
class StandardOutput : public std::streambuf {
  public:
    explicit StandardOutput(int fd = 1);
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Writes what is still buffered. 0 when everything reached the file, else
    // the errno of the first write that failed.
    int Finish();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void Drain();

    int fd_;
    bool byLines_;
    int error_ = 0;
    std::array<char, 16384> buffer_{};
};
