// The yardstick of the start-up figures: a program that does nothing but read a
// catalogue's archive into memory, as km3 must at the least. Usage:
// readarchive PATH/KM3.DAT; exit status 0 when the whole file was read.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

// The bytes are summed into it, so that the reading cannot be left out.
volatile unsigned Sink = 0;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: readarchive ARCHIVE\n");
        return 2;
    }
    int fd = ::open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    unsigned sum = 0;
    for (uint8_t byte : bytes)
        sum += byte;
    Sink = sum;
    return got == bytes.size() ? 0 : 1;
}
