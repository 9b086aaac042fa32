/*
 * Adapts C's stdio streams to iostreams: StdioBuffer passes each streambuf call on to the matching
 * stdio function. Each accessor wraps one FILE in a function-local static buffer and stream, built
 * once on first call, thread-safely.
 */
#include "cli/stdio.h"

#include <cstdio>
#include <streambuf>

namespace zel::cli {
namespace {

// A stream buffer that holds nothing itself: each character goes to or
// comes from the C stream, so a failed write or read is the stream's.
class StdioBuffer : public std::streambuf {
  public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

  protected:
    int_type overflow(int_type c) override {
        // An eof argument is a flush request that carries no character, so not_eof reports success
        // without writing anything.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return std::streamsize(std::fwrite(s, 1, std::size_t(n), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }
    // Underflow must show the next character without consuming it, so the character is read and
    // then pushed back.
    int_type underflow() override {
        const int c = std::getc(file_);
        if (c == EOF) return traits_type::eof();
        std::ungetc(c, file_);
        return c;
    }
    int_type uflow() override {
        const int c = std::getc(file_);
        return c == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        return std::streamsize(std::fread(s, 1, std::size_t(n), file_));
    }
    // With no get area, every putback lands here, and stdio promises only one character of
    // pushback.
    int_type pbackfail(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        return std::ungetc(c, file_) == EOF ? traits_type::eof() : c;
    }

  private:
    std::FILE* file_;
};

}  // namespace

std::istream& standardInput() {
    static StdioBuffer buffer(stdin);
    static std::istream in(&buffer);
    return in;
}

std::ostream& standardOutput() {
    static StdioBuffer buffer(stdout);
    static std::ostream out(&buffer);
    return out;
}

std::ostream& standardError() {
    static StdioBuffer buffer(stderr);
    static std::ostream err(&buffer);
    // Runs setf once; unitbuf makes each output operation end with sync, that is, with fflush.
    static const bool unitBuffered = (err.setf(std::ios::unitbuf), true);
    (void)unitBuffered;
    return err;
}

}  // namespace zel::cli
