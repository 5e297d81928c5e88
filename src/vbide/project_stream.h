#pragma once
// Loads many projects at once (every component remembers its origin) on
// one pool of threads and hands them out in the order they were asked
// for. Folders are walked, files read, filtered
// and split on every core of the machine, a bounded stretch ahead of the
// project that is being handed out, so memory stays flat however many
// projects there are. Besides loading, those threads run only the work a
// caller hands in for each loaded component (the scanner's search).

#include "folder_walk.h"
#include "memory_model.h"
#include "text_find.h"

#include <any>
#include <cstddef>
#include <functional>
#include <filesystem>
#include <memory>
#include <vector>

namespace vbide {

struct StreamOptions {
    // With filters, a project holds only the components whose text can
    // hold one of these needles (a scan has no use for the others).
    std::vector<Needle> filters;
    // Paths inside project folders (files and folders) to leave out.
    PathFilter excluded;
    // 0: as many as the process may run on.
    unsigned threads = 0;
    // Bytes of module text loaded ahead of the project being handed out.
    std::size_t bytesAhead = std::size_t{64} << 20;
    // Done on each kept component by the thread that loaded it, before its
    // project exists (the component belongs to none yet); what it gives is
    // handed out with the project. A project that fails to load drops it.
    std::function<std::any(const std::shared_ptr<MemoryVBComponent>&)> onLoaded;
};

struct StreamedProject {
    std::shared_ptr<MemoryVBProject> project;
    // With StreamOptions::onLoaded: what it gave for each component, in
    // the order of the project's components.
    std::vector<std::any> work;
};

class ProjectStream {
public:
    ProjectStream(std::vector<std::filesystem::path> sources, StreamOptions options);
    ~ProjectStream();
    ProjectStream(const ProjectStream&) = delete;
    ProjectStream& operator=(const ProjectStream&) = delete;

    // The next source's project; raises its LoadError (then the one after
    // it is next). Call at most once per source.
    std::shared_ptr<MemoryVBProject> next();
    // The same, with what onLoaded gave for its components.
    StreamedProject nextWithWork();
    // The same, handing what onLoaded gave to `take` while the project
    // still loads: one component after the other, in the project's order,
    // as soon as it and all before it are done. If the project then fails
    // to load, its LoadError is raised all the same: the caller undoes
    // what `take` kept of it.
    std::shared_ptr<MemoryVBProject> nextTakingWork(const std::function<void(std::any&)>& take);

private:
    StreamedProject handOut(const std::function<void(std::any&)>* take);

    struct State;
    std::unique_ptr<State> state_;
};

// The cores this process may run on.
unsigned usableCores();

}  // namespace vbide
