/*
 * Checks which addresses the URL opener accepts and the exact line it writes to stderr for each,
 * accepted or refused.
 */
#include "runtime/core/ProcessReset.h"
#include "runtime/host/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOpenerTest, OnlyWebPagesOpenAndTheLineIsNeverForged) {
    struct Case {
        std::string url;
        bool opens;
        std::string line;
    };
    // In the second case the line break must come out as %0A and the spaces as %20, which keeps
    // the report on one line.
    const Case cases[] = {
        {"https://store.example/zorvik", true, "open url: https://store.example/zorvik\n"},
        {"https://a.example/x\nprefs: forged line", true, "open url: https://a.example/x%0Aprefs:%20forged%20line\n"},
        {"file:///etc/passwd", false, "open url: refused file:///etc/passwd (only https: addresses are opened)\n"},
        {"javascript:alert(1)", false, "open url: refused javascript:alert(1) (only https: addresses are opened)\n"},
        {"http://plain.example", false, "open url: refused http://plain.example (only https: addresses are opened)\n"},
    };
    for (const Case& c : cases) {
        // Opened() must start empty for each case; otherwise the second https address would be
        // counted as 2.
        rt::ProcessReset::RunAll();
        testing::internal::CaptureStderr();
        rt::UrlOpener::Host().OpenURL(c.url);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(rt::UrlOpener::Opened().size(), c.opens ? 1u : 0u) << c.url;
    }
    rt::ProcessReset::RunAll();
}

} // namespace
