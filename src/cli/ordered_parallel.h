#pragma once
// Runs numbered jobs on a pool of threads and hands their results to the
// calling thread strictly in number order, each as soon as it and all
// before it are done. The calling thread works through jobs too while it
// waits, so with no pool threads everything runs in order on the caller.

#include <cstddef>
#include <functional>
#include <memory>

namespace cli {

class OrderedParallel {
public:
    // `threads`: pool threads besides the caller (0: none).
    explicit OrderedParallel(unsigned threads);
    ~OrderedParallel();
    OrderedParallel(const OrderedParallel&) = delete;
    OrderedParallel& operator=(const OrderedParallel&) = delete;

    // Calls work(i) for every i in [0, count), on any thread, and take(i)
    // on this thread for i = 0, 1, ... once work(i) has returned. An
    // exception from work(i) is raised here in its place; the jobs still
    // running are awaited first, the jobs not begun are left undone.
    void run(std::size_t count, const std::function<void(std::size_t)>& work,
             const std::function<void(std::size_t)>& take);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace cli
