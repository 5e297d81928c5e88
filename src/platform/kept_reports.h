#pragma once
// Error reports kept back instead of shown: work spread over several
// threads shows its reports afterwards, on one thread, in the order of
// the work, exactly as if it had run there.

#include "platform.h"

#include <vector>

namespace vb {

class KeptReports {
public:
    // Keeps every report shown on this thread while it lives.
    KeptReports();
    ~KeptReports();
    KeptReports(const KeptReports&) = delete;
    KeptReports& operator=(const KeptReports&) = delete;

    // The reports kept so far, in the order they came; they are no longer kept here.
    std::vector<platform::MessageBoxRequest> take();

    // The one keeping this thread's reports, if any.
    static KeptReports* ofThisThread();
    void keep(platform::MessageBoxRequest request);

private:
    std::vector<platform::MessageBoxRequest> requests_;
    KeptReports* outer_;
};

// Shows reports kept earlier through the current platform, in their order.
void showKeptReports(const std::vector<platform::MessageBoxRequest>& reports);

}  // namespace vb
