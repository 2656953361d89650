// The fuzz target's first inputs: every fixture of tests/fixtures/containers.h
// written to a file of its own in the folder named on the command line.
#include <cstdio>
#include <string>

#include "../fixtures/containers.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const containers::Container &c : containers::all()) {
        std::string name = std::string(argv[1]) + "/fixture-" + c.name;
        FILE *f = fopen(name.c_str(), "wb");
        if (f == nullptr || fwrite(c.bytes.data(), 1, c.bytes.size(), f) != c.bytes.size() || fclose(f) != 0) {
            perror(name.c_str());
            return 1;
        }
    }
    return 0;
}
