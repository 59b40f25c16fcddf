// zorvik_jsoncheck IN.json OUT.json
// Copies a JSON document into the finished asset folder after checking that it parses, so a
// broken table or template stops the build with its file, line and column instead of failing
// at run time.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Parse errors come with a byte offset; people read lines and columns.
void LineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

} // namespace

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

    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        static_cast<void>(document);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 0;
        size_t column = 0;
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::fprintf(stderr, "%s:%zu:%zu: not valid JSON: %s\n", input.c_str(), line, column, e.what());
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
