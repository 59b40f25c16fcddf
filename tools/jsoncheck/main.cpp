// zorvik_jsoncheck IN.json OUT.json
// Copies a JSON document into the finished asset folder after checking that it parses, so a
// broken table or template stops the build with its file, line and column instead of failing
// at run time.
#include "runtime/io/JsonText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvik_jsoncheck IN.json OUT.json\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", input.c_str());
        return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    rt::JsonText::Error error;
    if (!rt::JsonText::Check(text, error)) {
        std::fprintf(stderr, "%s: %s: not valid JSON\n", input.c_str(), error.Describe(text).c_str());
        return 1;
    }

    const std::string temp = output + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", input.c_str(), temp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot move %s to %s: %s\n", input.c_str(), temp.c_str(), output.c_str(),
                     ec.message().c_str());
        return 1;
    }
    return 0;
}
