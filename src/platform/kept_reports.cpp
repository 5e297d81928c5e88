/*
 * Keeps a per-thread pointer to the innermost live keeper. Each keeper remembers the one it
 * displaced and puts it back when destroyed, so keepers must end in reverse order on the thread
 * that made them.
 */
#include "kept_reports.h"

#include <utility>

namespace vb {

namespace {
thread_local KeptReports* t_keeper = nullptr;
}

KeptReports::KeptReports() : outer_(t_keeper) { t_keeper = this; }

KeptReports::~KeptReports() { t_keeper = outer_; }

std::vector<platform::MessageBoxRequest> KeptReports::take() { return std::exchange(requests_, {}); }

KeptReports* KeptReports::ofThisThread() { return t_keeper; }

void KeptReports::keep(platform::MessageBoxRequest request) { requests_.push_back(std::move(request)); }

void showKeptReports(const std::vector<platform::MessageBoxRequest>& reports) {
    for (const auto& report : reports) platform::current().messageBox(report);
}

}  // namespace vb
