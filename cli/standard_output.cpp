/*
 * Collects text in a fixed buffer and hands it to a file descriptor with write(). Text enters
 * through overflow() and xsputn(); these, like sync() and Finish(), empty the buffer through
 * Drain(), the one place that writes and sets error_. Finish() has to be called at the end, since
 * the class has no destructor that drains the rest.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

StandardOutput::StandardOutput(int fd) : fd_(fd), byLines_(isatty(fd) == 1)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void StandardOutput::Drain()
{
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && error_ == 0) {
        const ssize_t n = write(fd_, p, left);
        if (n < 0) {
            // An interrupted write (EINTR) is tried again; any other errno is kept and ends the
            // loop.
            if (errno != EINTR)
                error_ = errno;
            continue;
        }
        // A short write leaves a rest: with 100 of 300 bytes taken, 200 go round again.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Emptied even after a failure, so that overflow() has room to store its character.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::int_type StandardOutput::overflow(int_type c)
{
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        if (byLines_ && traits_type::to_char_type(c) == '\n')
            Drain();
    }
    return error_ == 0 ? traits_type::not_eof(c) : traits_type::eof();
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count && error_ == 0) {
        if (pptr() == epptr())
            Drain();
        const std::streamsize room = epptr() - pptr();
        const std::streamsize n = count - done < room ? count - done : room;
        std::memcpy(pptr(), text + done, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        done += n;
    }
    // A line on a terminal shows as it is written ("PDF: FIELD-grid" as each job ends).
    if (byLines_ && std::memchr(text, '\n', static_cast<std::size_t>(count)) != nullptr)
        Drain();
    return error_ == 0 ? count : done;
}

int StandardOutput::sync()
{
    Drain();
    return error_ == 0 ? 0 : -1;
}

int StandardOutput::Finish()
{
    Drain();
    return error_;
}
