#pragma once

// A host store that only writes down what the game asks of it; the test plays the host's reports
// with Deliver ("OnAccomplish", "OnNetwork").

#include "runtime/host/Store.h"

#include <string>
#include <utility>
#include <vector>

namespace storetest {

class RecordingStore : public rt::Store {
public:
    explicit RecordingStore(bool activity = true) : activity(activity) {}

    bool HasActivity() const override { return activity; }
    void PayNX(const std::string& productId) override { calls.emplace_back("PayNX", productId); }
    void PayConsume(const std::string& productId) override { calls.emplace_back("PayConsume", productId); }

    bool activity = true;
    int inits = 0;
    std::vector<std::pair<std::string, std::string>> calls;   // host method, product id

protected:
    void OnInit() override { ++inits; }
};

} // namespace storetest
