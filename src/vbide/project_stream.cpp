#include "project_stream.h"

#include "folder_walk.h"
#include "load_error.h"
#include "module_file.h"
#include "office_document.h"
#include "project_loader.h"
#include "shared_bytes.h"
#include "text_codec.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <malloc.h>
#include <exception>
#include <optional>
#include <mutex>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace vbide {

namespace fs = std::filesystem;

namespace {
// Loading threads that each grow their malloc heap a few kilobytes at a
// time serialise on the kernel's lock of the address space (measured: a
// project of 2,000 modules took 170 ms to load on 15 threads, 45 ms on one).
// Growing it 4 MB at a time takes that away; untouched pages cost nothing.
void growHeapsInLargeSteps() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TOP_PAD, 4 << 20); });
}
}  // namespace

unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// How many sources are resolved (walked) ahead of the one handed out.
constexpr std::size_t kResolveAhead = 64;
// A loading thread takes up to this many files of a source at a turn of
// the lock (fewer towards the source's end), so that fifteen threads
// loading small files do not queue for it.
constexpr std::size_t kFilesPerTurn = 8;

struct Slot {
    std::optional<LoadedModule> module;
    // The module made a component, of no project yet (onLoaded has run on it).
    std::shared_ptr<MemoryVBComponent> component;
    std::shared_ptr<MemoryVBProject> document;  // an Office document, loaded whole
    std::vector<std::any> work;  // what onLoaded gave, for each component
    std::u16string foldedName;   // of the module, as names are told apart
    std::exception_ptr failure;
    bool done = false;
};

struct Source {
    explicit Source(fs::path p) : path(std::move(p)) {}
    fs::path path;
    bool resolved = false;
    bool consumed = false;
    bool isDocument = false;
    std::exception_ptr failure;
    std::vector<FoundFile> files;
    std::vector<Slot> slots;
    std::size_t started = 0;  // jobs handed out
    std::size_t checked = 0;  // slots found loaded, in order
    std::size_t bytes = 0;    // module text held by finished slots
    std::u16string name;
    std::u16string fileName;
};

std::size_t bytesOf(const LoadedModule& module) {
    if (!module.code) return 0;
    const auto& code = *module.code;
    return code.size() * (code.isNarrow() ? 1 : 2) + static_cast<std::size_t>(code.count()) * 6;
}

// What a source is: a folder, an Office document or one module file.
void resolve(Source& source, const StreamOptions& options) {
    const fs::path& path = source.path;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        const int code = errno;
        if (code == ENOENT) throw LoadError(text::pathText(path), u"Datei oder Ordner nicht gefunden");
        throw LoadError(text::pathText(path), reasonForErrno(code));
    }
    if (S_ISDIR(status.st_mode)) {
        FolderContents contents = findModuleFiles(path, options.excluded);
        source.files = std::move(contents.files);
        if (source.files.empty() && !contents.anyExcluded) {
            throw LoadError(text::pathText(path), u"enthält keine Moduldateien (.bas, .cls, .frm)");
        }
        const fs::path absolute = fs::absolute(path).lexically_normal();
        const fs::path named = absolute.has_filename() ? absolute : absolute.parent_path();
        source.name = text::pathText(named.filename());
        source.fileName = text::pathText(named);
        return;
    }
    if (office::isOfficeDocument(path)) {
        source.isDocument = true;
        source.files.push_back(FoundFile{{}, ModuleFileKind::Standard, nullptr});
        return;
    }
    const auto kind = moduleKindOf(path);
    if (!kind) {
        throw LoadError(text::pathText(path), u"unbekannter Dateityp (erwartet .bas, .cls, .frm oder einen Ordner)");
    }
    source.files.push_back(FoundFile{{}, *kind, nullptr});
    source.name = text::pathText(path.stem());
    source.fileName = text::pathText(fs::absolute(path));
}

// The exception being handled, as the one-line error a load gives.
std::exception_ptr asLoadError(const fs::path& path) {
    try {
        throw;
    } catch (const LoadError&) {
        return std::current_exception();
    } catch (const std::bad_alloc&) {
        return std::make_exception_ptr(LoadError(text::pathText(path), u"nicht genügend Speicher zum Laden"));
    } catch (...) {
        return std::make_exception_ptr(LoadError(text::pathText(path), u"kann nicht gelesen werden"));
    }
}

// Makes the loaded module a component (of no project yet) on the loading
// thread, and runs onLoaded on the slot's components.
void workOn(Slot& slot, const FoundFile& file, const StreamOptions& options) {
    if (slot.document) {
        if (!options.onLoaded) return;
        for (const auto& component : slot.document->components()) slot.work.push_back(options.onLoaded(component));
        return;
    }
    LoadedModule& module = *slot.module;
    if (!module.code) return;
    slot.component = std::make_shared<MemoryVBComponent>(module.name, module.type);
    slot.component->setCode(std::move(*module.code));
    module.code.reset();
    module.origin.pathInFolder = fs::path(file.relative);
    slot.component->setOrigin(std::move(module.origin));
    if (options.onLoaded) slot.work.push_back(options.onLoaded(slot.component));
}

// A project put together from its loaded slots in order, while later
// ones still load.
class ProjectBuild {
public:
    explicit ProjectBuild(const Source& source) : source_(source) {}

    // Takes in the slots up to `end` (all loaded, none failed), handing
    // their work to `take` or keeping it.
    void takeIn(std::vector<Slot>& slots, std::size_t end, const std::function<void(std::any&)>* take) {
        for (; next_ < end; ++next_) {
            Slot& slot = slots[next_];
            try {
                if (source_.isDocument) {
                    streamed_.project = std::move(slot.document);
                } else {
                    addComponent(slot);
                }
            } catch (const std::bad_alloc&) {
                throw outOfMemory();
            }
            for (auto& work : slot.work) {
                if (take) (*take)(work);
                else streamed_.work.push_back(std::move(work));
            }
        }
    }

    // The project, once all its slots are taken in; a name that came
    // twice fails it.
    StreamedProject finish() {
        if (duplicate_) {
            const auto pathOf = [&](std::size_t file) {
                return text::pathText(source_.files[file].pathFrom(source_.path));
            };
            throw LoadError(pathOf(duplicate_->slot), u"Komponentenname " + text::inQuotes(duplicate_->name) +
                                                          u" kommt doppelt vor (auch in " +
                                                          pathOf(duplicate_->first) + u")");
        }
        if (!streamed_.project) newProject();  // a folder whose module files are all left out
        return std::move(streamed_);
    }

private:
    LoadError outOfMemory() const {
        return LoadError(text::pathText(source_.path), u"nicht genügend Speicher zum Laden des Projekts");
    }

    void newProject() {
        try {
            streamed_.project = std::make_shared<MemoryVBProject>(source_.name, source_.fileName);
        } catch (const std::bad_alloc&) {
            throw outOfMemory();
        }
    }

    void addComponent(Slot& slot) {
        if (!streamed_.project) newProject();
        const auto [where, fresh] = seen_.emplace(slot.foldedName, next_);
        if (!fresh && !duplicate_) duplicate_ = Duplicate{next_, where->second, std::move(slot.module->name)};
        // Left out by the filters, a module has no component.
        if (slot.component) streamed_.project->adoptComponent(std::move(slot.component));
    }

    struct Duplicate {
        std::size_t slot;
        std::size_t first;  // the slot that had the name first
        std::u16string name;
    };

    const Source& source_;
    StreamedProject streamed_;
    std::size_t next_ = 0;
    // The slots' folded names (the slots outlive the build) and where each came first.
    std::unordered_map<std::u16string_view, std::size_t> seen_;
    std::optional<Duplicate> duplicate_;
};

}  // namespace

struct ProjectStream::State {
    struct Job {
        std::size_t source;
        std::size_t file;  // SIZE_MAX: resolve the source
        std::size_t count = 1;  // files from `file` on
    };

    std::vector<Source> sources;
    StreamOptions options;
    unsigned maxWorkers = 0;

    std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable slotDone;
    std::vector<std::jthread> workers;
    unsigned idle = 0;
    bool stopping = false;
    std::size_t consumer = 0;     // the source next() hands out
    std::size_t nextResolve = 0;  // the next source to resolve
    std::size_t heldBytes = 0;
    std::optional<BlockReuse> blockReuse{std::in_place};  // until the last source is handed out
    // What is left of the slots of the source handed out last. Let go of
    // only when the next is asked for: freeing memory of the loading
    // threads' heaps while they load makes the caller wait for their locks.
    std::vector<Slot> spent;

    // Sources before this one are resolved and have handed out all their
    // jobs; a picker starts here instead of at the consumer, which keeps
    // the turn under the lock short when many small sources are ahead.
    std::size_t firstOpen = 0;

    std::size_t skipToFirstOpen() {
        firstOpen = std::max(firstOpen, consumer);
        while (firstOpen < sources.size() && sources[firstOpen].resolved) {
            const Source& source = sources[firstOpen];
            if (!source.consumed && !source.failure && source.started < source.files.size()) break;
            ++firstOpen;
        }
        return firstOpen;
    }

    // At most `most` files at a time.
    std::optional<Job> pickJob(std::size_t most = kFilesPerTurn) {
        const std::size_t s = skipToFirstOpen();
        if (s < sources.size() && sources[s].resolved && (s == consumer || heldBytes < options.bytesAhead)) {
            Source& source = sources[s];
            const std::size_t left = source.files.size() - source.started;
            const Job job{s, source.started, std::clamp<std::size_t>(left / kFilesPerTurn, 1, most)};
            source.started += job.count;
            return job;
        }
        if (nextResolve < sources.size() && nextResolve <= consumer + kResolveAhead) return Job{nextResolve++, SIZE_MAX};
        return std::nullopt;
    }

    std::size_t pendingJobs() const {
        std::size_t pending = 0;
        for (std::size_t s = std::max(firstOpen, consumer); s < sources.size() && sources[s].resolved; ++s) {
            if (!sources[s].consumed && !sources[s].failure) pending += sources[s].files.size() - sources[s].started;
        }
        // Each source still to resolve brings at least one file.
        const std::size_t window = std::min(sources.size(), consumer + kResolveAhead + 1);
        return pending + (window > nextResolve ? window - nextResolve : 0);
    }

    // More workers while there is more to do than hands to do it.
    void addWorkers() {
        const std::size_t pending = pendingJobs();
        while (workers.size() < maxWorkers && pending > idle + 1 && pending > workers.size()) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;  // no more threads to be had: the caller's thread does the rest
            }
        }
        wakeFor(pending);
    }

    // Wakes as many idle workers as there are jobs for them, not all: a
    // worker woken for nothing costs two switches.
    void wakeFor(std::size_t jobs) {
        for (std::size_t woken = 0; woken < std::min<std::size_t>(jobs, idle); ++woken) workAvailable.notify_one();
    }

    // Runs the job with the lock let go and takes it again to hand in what
    // the job made (the caller picks its next job under the same turn).
    void run(const Job& job, std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        Source& source = sources[job.source];  // the vector never changes size
        if (job.file == SIZE_MAX) {
            std::exception_ptr failure;
            std::vector<Slot> slots;
            try {
                resolve(source, options);
                // Made with the lock let go: a slot is large, and its pages are fresh.
                slots.resize(source.files.size());
            } catch (...) {
                failure = asLoadError(source.path);
            }
            lock.lock();
            source.failure = failure;
            source.slots = std::move(slots);
            source.resolved = true;
            addWorkers();
            slotDone.notify_all();
            return;
        }
        std::array<std::pair<Slot, std::size_t>, kFilesPerTurn> loaded;
        for (std::size_t i = 0; i < job.count; ++i) loaded[i] = loadSlot(source, source.files[job.file + i]);
        lock.lock();
        if (source.consumed) {
            lock.unlock();
            loaded = {};  // let go of outside the lock
            lock.lock();
            return;
        }
        for (std::size_t i = 0; i < job.count; ++i) {
            source.bytes += loaded[i].second;
            heldBytes += loaded[i].second;
            source.slots[job.file + i] = std::move(loaded[i].first);
        }
        if (job.source == consumer) slotDone.notify_all();
    }

    // Loads one file of the source with no lock held: the slot, and the
    // module text it counts as held.
    std::pair<Slot, std::size_t> loadSlot(Source& source, FoundFile& file) {
        Slot slot;
        try {
            if (source.isDocument) {
                slot.document = office::loadOfficeDocument(source.path);
            } else {
                slot.module = loadModuleFileParts(source.path, file, options.filters);
                slot.foldedName = foldText(slot.module->name);
            }
        } catch (...) {
            slot.failure = asLoadError(file.pathFrom(source.path));
        }
        file.folder.reset();
        // Counted as loaded, whatever onLoaded lets go of.
        const std::size_t bytes = slot.module ? bytesOf(*slot.module) : 0;
        if (!slot.failure) {
            try {
                workOn(slot, file, options);
            } catch (...) {
                slot.failure = asLoadError(file.pathFrom(source.path));
            }
        }
        slot.done = true;
        return {std::move(slot), bytes};
    }

    void work() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            const auto job = pickJob();
            if (!job) {
                ++idle;
                workAvailable.wait(lock);
                --idle;
                continue;
            }
            run(*job, lock);
        }
    }

    // Marks the source handed out and wakes the loaders it held back. The
    // folders of files no job will read are let go.
    void consume(Source& source) {
        for (std::size_t i = source.started; i < source.files.size(); ++i) source.files[i].folder.reset();
        source.consumed = true;
        heldBytes -= source.bytes;
        ++consumer;
        if (consumer == sources.size()) blockReuse.reset();
        wakeFor(pendingJobs());
    }
};

ProjectStream::ProjectStream(std::vector<fs::path> sources, StreamOptions options) : state_(std::make_unique<State>()) {
    for (auto& path : sources) state_->sources.emplace_back(std::move(path));
    const unsigned cores = options.threads ? options.threads : usableCores();
    state_->maxWorkers = cores - 1;  // the caller's thread works too while it waits
    if (state_->maxWorkers > 0) growHeapsInLargeSteps();
    state_->options = std::move(options);
    // With several sources, loading threads start walking them at once,
    // beside the caller's first.
    const std::lock_guard lock(state_->mutex);
    state_->addWorkers();
}

ProjectStream::~ProjectStream() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->workAvailable.notify_all();
    }
    state_->workers.clear();
}

std::shared_ptr<MemoryVBProject> ProjectStream::next() { return nextWithWork().project; }

StreamedProject ProjectStream::nextWithWork() { return handOut(nullptr); }

std::shared_ptr<MemoryVBProject> ProjectStream::nextTakingWork(const std::function<void(std::any&)>& take) {
    return handOut(&take).project;
}

StreamedProject ProjectStream::handOut(const std::function<void(std::any&)>* take) {
    State& s = *state_;
    s.spent.clear();  // only the caller's thread touches it
    std::unique_lock lock(s.mutex);
    if (s.consumer >= s.sources.size()) throw std::out_of_range("ProjectStream::next");
    Source& source = s.sources[s.consumer];
    ProjectBuild build(source);
    std::exception_ptr failure;
    std::size_t takenIn = 0;
    while (true) {
        if (source.resolved) {
            if (source.failure) break;
            while (source.checked < source.slots.size() && source.slots[source.checked].done &&
                   !source.slots[source.checked].failure) {
                ++source.checked;
            }
            if (takenIn < source.checked) {
                // Done slots are no longer written by the loaders (and the
                // slots never move): they are taken in with the lock let go.
                takenIn = source.checked;
                lock.unlock();
                try {
                    build.takeIn(source.slots, takenIn, take);
                } catch (...) {
                    failure = std::current_exception();
                }
                lock.lock();
                if (failure) break;
                continue;
            }
            if (source.checked == source.slots.size() || source.slots[source.checked].done) break;
        }
        // Taking in as the files load, the caller loads one file at a time
        // in between: the slots done meanwhile wait for it no longer than that.
        if (const auto job = s.pickJob(take ? 1 : kFilesPerTurn)) {
            s.run(*job, lock);
            continue;
        }
        s.slotDone.wait(lock);
    }
    if (!failure) failure = source.failure;
    if (!failure && source.checked < source.slots.size()) failure = source.slots[source.checked].failure;
    s.spent = std::move(source.slots);
    source.slots.clear();
    s.consume(source);
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
    return build.finish();
}

}  // namespace vbide
