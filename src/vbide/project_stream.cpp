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
#include <utility>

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
// Files found are handed in to load while their folder is still walked
// once there are at least this many.
constexpr std::size_t kFilesHandedInWhileWalking = 64;

struct Slot {
    std::optional<LoadedModule> module;
    // The module made a component, of no project yet (onLoaded has run on it).
    std::shared_ptr<MemoryVBComponent> component;
    std::shared_ptr<MemoryVBProject> document;  // an Office document, loaded whole
    std::vector<std::any> work;  // what onLoaded gave, for each component
    std::u16string foldedName;   // of the module, as names are told apart
};

// A file found and what loading it made. The slot and the failure are
// written by the thread that loads it, with no lock held, and read once it
// is marked done. The slot is made there too, in room the walk set aside
// but did not touch: the fresh pages of a large folder's slots are then
// not faulted in while it is walked, and the room is let go of at once.
struct Entry {
    FoundFile file;
    Slot* room = nullptr;
    Slot* slot = nullptr;  // made in `room`
    std::exception_ptr failure;
    bool started = false;  // under the lock
    bool done = false;     // under the lock

    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() {
        if (slot) slot->~Slot();
    }
};

// The entries of a source, made a stretch at a time as its files are
// found; they never move. A source handed out (or failed) while some of
// its files still load keeps them until the last of those jobs is done.
class Entries {
public:
    std::vector<Entry*> add(std::vector<FoundFile>&& files) {
        stretches_.push_back(std::make_unique<Stretch>(files.size()));
        Stretch& stretch = *stretches_.back();
        std::vector<Entry*> added(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            stretch.entries[i].file = std::move(files[i]);
            stretch.entries[i].room = stretch.room.slots + i;
            added[i] = &stretch.entries[i];
        }
        return added;
    }

private:
    struct SlotRoom {
        explicit SlotRoom(std::size_t count) : slots(std::allocator<Slot>().allocate(count)), size(count) {}
        ~SlotRoom() { std::allocator<Slot>().deallocate(slots, size); }
        SlotRoom(const SlotRoom&) = delete;
        SlotRoom& operator=(const SlotRoom&) = delete;
        Slot* slots;
        std::size_t size;
    };
    struct Stretch {
        explicit Stretch(std::size_t count) : room(count), entries(new Entry[count]) {}
        SlotRoom room;  // outlives the entries, whose slots are in it
        std::unique_ptr<Entry[]> entries;
    };
    std::vector<std::unique_ptr<Stretch>> stretches_;
};

struct Source {
    explicit Source(fs::path p) : path(std::move(p)) {}
    fs::path path;
    bool resolved = false;  // walked through: all its files are found
    bool consumed = false;
    bool isDocument = false;
    std::exception_ptr failure;
    std::shared_ptr<Entries> entries;
    std::vector<Entry*> found;    // in the order they were found
    std::vector<Entry*> ordered;  // in path order, once resolved
    std::size_t startedFound = 0;  // while walking, the entries before this in `found` are started
    std::size_t nextOrdered = 0;   // once resolved, no entry before this in `ordered` is left to start
    std::size_t started = 0;       // entries handed out to load
    std::size_t loading = 0;       // jobs on its entries not handed in yet
    std::size_t checked = 0;       // entries of `ordered` found done, in order
    std::size_t bytes = 0;         // module text held by done entries
    std::u16string name;
    std::u16string fileName;

    std::size_t unstarted() const { return found.size() - started; }
};

std::size_t bytesOf(const LoadedModule& module) {
    if (!module.code) return 0;
    const auto& code = *module.code;
    return code.size() * (code.isNarrow() ? 1 : 2) + static_cast<std::size_t>(code.count()) * 6;
}

// What a source is.
struct Resolved {
    bool isFolder = false;
    bool anyExcluded = false;  // of a folder's entries
    bool isDocument = false;
    std::u16string name;
    std::u16string fileName;
    std::vector<FoundFile> files;  // of a source that is one file
};

// What a source is: a folder (whose files go to `found` as they are
// found), an Office document or one module file.
Resolved resolve(const fs::path& path, const StreamOptions& options, const FoundFiles& found) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        const int code = errno;
        if (code == ENOENT) throw LoadError(text::pathText(path), u"Datei oder Ordner nicht gefunden");
        throw LoadError(text::pathText(path), reasonForErrno(code));
    }
    Resolved resolved;
    if (S_ISDIR(status.st_mode)) {
        resolved.isFolder = true;
        resolved.anyExcluded = walkModuleFiles(path, options.excluded, found);
        const fs::path absolute = fs::absolute(path).lexically_normal();
        const fs::path named = absolute.has_filename() ? absolute : absolute.parent_path();
        resolved.name = text::pathText(named.filename());
        resolved.fileName = text::pathText(named);
        return resolved;
    }
    if (office::isOfficeDocument(path)) {
        resolved.isDocument = true;
        resolved.files.push_back(FoundFile{{}, ModuleFileKind::Standard, nullptr});
        return resolved;
    }
    const auto kind = moduleKindOf(path);
    if (!kind) {
        throw LoadError(text::pathText(path), u"unbekannter Dateityp (erwartet .bas, .cls, .frm oder einen Ordner)");
    }
    resolved.files.push_back(FoundFile{{}, *kind, nullptr});
    resolved.name = text::pathText(path.stem());
    resolved.fileName = text::pathText(fs::absolute(path));
    return resolved;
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

// A project put together from its loaded entries in path order, while
// later ones still load.
class ProjectBuild {
public:
    explicit ProjectBuild(const Source& source) : source_(source) {}

    // Takes in the entries of `ordered` up to `end` (all loaded, none
    // failed), handing their work to `take` or keeping it.
    void takeIn(const std::vector<Entry*>& ordered, std::size_t end, const std::function<void(std::any&)>* take) {
        for (; next_ < end; ++next_) {
            Slot& slot = *ordered[next_]->slot;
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

    // The project, once all its entries are taken in; a name that came
    // twice fails it.
    StreamedProject finish() {
        if (duplicate_) {
            const auto pathOf = [&](std::size_t entry) {
                return text::pathText(source_.ordered[entry]->file.pathFrom(source_.path));
            };
            throw LoadError(pathOf(duplicate_->entry), u"Komponentenname " + text::inQuotes(duplicate_->name) +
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
        std::size_t entry;
        std::size_t first;  // the entry that had the name first
        std::u16string name;
    };

    const Source& source_;
    StreamedProject streamed_;
    std::size_t next_ = 0;
    // The slots' folded names (the entries outlive the build) and where each came first.
    std::unordered_map<std::u16string_view, std::size_t> seen_;
    std::optional<Duplicate> duplicate_;
};

}  // namespace

struct ProjectStream::State {
    struct Job {
        std::size_t source = 0;
        bool walk = false;  // the source is to be walked, not loaded
        std::size_t count = 0;  // entries to load
        std::array<Entry*, kFilesPerTurn> files{};
    };

    std::vector<Source> sources;
    StreamOptions options;
    unsigned maxWorkers = 0;

    std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable slotDone;
    std::condition_variable started;  // a worker's thread has been made (or could not be)
    // Made once, at their full number: workers are started into them with
    // the lock let go.
    std::vector<std::jthread> workers;
    std::size_t workersStarted = 0;
    unsigned starting = 0;  // threads being made with the lock let go
    bool noMoreThreads = false;
    unsigned idle = 0;
    bool stopping = false;
    std::size_t consumer = 0;     // the source next() hands out
    std::size_t nextResolve = 0;  // the next source to resolve
    std::size_t heldBytes = 0;
    std::optional<BlockReuse> blockReuse{std::in_place};  // until the last source is handed out
    // What is left of the entries of the source handed out last. Let go of
    // only when the next is asked for: freeing memory of the loading
    // threads' heaps while they load makes the caller wait for their locks.
    std::shared_ptr<Entries> spent;

    // Sources before this one are resolved and have handed out all their
    // jobs; a picker starts here instead of at the consumer, which keeps
    // the turn under the lock short when many small sources are ahead.
    std::size_t firstOpen = 0;

    std::size_t skipToFirstOpen() {
        firstOpen = std::max(firstOpen, consumer);
        while (firstOpen < sources.size() && sources[firstOpen].resolved) {
            const Source& source = sources[firstOpen];
            if (!source.consumed && !source.failure && source.unstarted() > 0) break;
            ++firstOpen;
        }
        return firstOpen;
    }

    // At most `most` files at a time: while the source is walked, in the
    // order they were found; then in path order, as they are taken.
    std::optional<Job> pickJob(std::size_t most = kFilesPerTurn) {
        // The first source with files to load (one still walked may hold
        // none for now), a source ahead only while memory allows.
        for (std::size_t s = skipToFirstOpen(); s < nextResolve; ++s) {
            Source& source = sources[s];
            if (source.consumed || source.failure || source.unstarted() == 0) continue;
            if (s != consumer && heldBytes >= options.bytesAhead) break;
            Job job;
            job.source = s;
            // The files of the source being taken are spread over all
            // threads, so that it is done soon; those ahead go whole turns.
            job.count = s == consumer ? std::clamp<std::size_t>(source.unstarted() / kFilesPerTurn, 1, most)
                                      : std::min(source.unstarted(), most);
            ++source.loading;
            for (std::size_t i = 0; i < job.count; ++i) {
                Entry* entry = nullptr;
                if (!source.resolved) {
                    entry = source.found[source.startedFound++];
                } else {
                    do entry = source.ordered[source.nextOrdered++];
                    while (entry->started);
                }
                entry->started = true;
                job.files[i] = entry;
            }
            source.started += job.count;
            return job;
        }
        if (nextResolve < sources.size() && nextResolve <= consumer + kResolveAhead) {
            Job job;
            job.source = nextResolve++;
            job.walk = true;
            return job;
        }
        return std::nullopt;
    }

    std::size_t pendingJobs() const {
        std::size_t pending = 0;
        for (std::size_t s = std::max(firstOpen, consumer); s < nextResolve; ++s) {
            if (!sources[s].consumed && !sources[s].failure) pending += sources[s].unstarted();
        }
        // Each source still to resolve brings at least one file.
        const std::size_t window = std::min(sources.size(), consumer + kResolveAhead + 1);
        return pending + (window > nextResolve ? window - nextResolve : 0);
    }

    bool wantsWorker() const {
        if (stopping || noMoreThreads || workersStarted >= maxWorkers) return false;
        const std::size_t pending = pendingJobs();
        return pending > idle + 1 && pending > workersStarted;
    }

    // More workers while there is more to do than hands to do it: this
    // thread makes at most `most`, with the lock let go, so that the others
    // work meanwhile. A thread that walks makes one, and each new one makes
    // two more: making a thread takes about 0.1 ms, and the walk goes on.
    void addWorkers(std::unique_lock<std::mutex>& lock, unsigned most) {
        for (unsigned made = 0; made < most && wantsWorker(); ++made) {
            std::jthread& thread = workers[workersStarted++];
            ++starting;
            lock.unlock();
            bool failed = false;
            try {
                thread = std::jthread([this] { work(); });
            } catch (...) {
                failed = true;  // no more threads to be had: the caller's thread does the rest
            }
            lock.lock();
            --starting;
            if (failed) noMoreThreads = true;
            if (stopping) started.notify_all();
        }
        wakeFor(pendingJobs());
    }

    // Wakes as many idle workers as there are jobs for them, not all: a
    // worker woken for nothing costs two switches.
    void wakeFor(std::size_t jobs) {
        for (std::size_t woken = 0; woken < std::min<std::size_t>(jobs, idle); ++woken) workAvailable.notify_one();
    }

    // Runs the job with the lock let go and takes it again to hand in what
    // the job made (the caller picks its next job under the same turn).
    // When it hands in what the caller of next() may wait for, `wakeTaker`
    // is set: it is woken once the lock is let go (woken under the lock, it
    // would wait for the lock at once).
    void run(Job& job, std::unique_lock<std::mutex>& lock, bool& wakeTaker) {
        if (job.walk) {
            walk(job.source, lock, wakeTaker);
            return;
        }
        letGo(lock, wakeTaker);
        Source& source = sources[job.source];  // the vector never changes size
        std::array<std::size_t, kFilesPerTurn> bytes{};
        for (std::size_t i = 0; i < job.count; ++i) bytes[i] = load(source, *job.files[i]);
        lock.lock();
        --source.loading;
        if (source.consumed) {
            if (source.loading == 0) {
                // The caller may still hold them too; the last lets go, outside the lock.
                std::shared_ptr<Entries> entries = std::move(source.entries);
                lock.unlock();
                entries.reset();
                lock.lock();
            }
            return;
        }
        for (std::size_t i = 0; i < job.count; ++i) {
            source.bytes += bytes[i];
            heldBytes += bytes[i];
            job.files[i]->done = true;
        }
        if (job.source == consumer) wakeTaker = true;
    }

    void letGo(std::unique_lock<std::mutex>& lock, bool& wakeTaker) {
        lock.unlock();
        if (std::exchange(wakeTaker, false)) slotDone.notify_all();
    }

    // Walks the source with the lock let go, handing in its files as they
    // are found, so that they load while the walk goes on; the lock is
    // held again on return.
    void walk(std::size_t index, std::unique_lock<std::mutex>& lock, bool& wakeTaker) {
        Source& source = sources[index];
        letGo(lock, wakeTaker);
        Resolved resolved;
        std::exception_ptr failure;
        const auto entries = std::make_shared<Entries>();
        std::vector<Entry*> all;
        std::size_t handedIn = 0;  // of `all`, in the order found
        std::vector<Entry*> atEnd;  // the rest, handed in with the walk's end
        try {
            resolved = resolve(source.path, options, [&](std::vector<FoundFile>&& files) {
                // Entries are made with the lock let go (their pages are fresh).
                const std::vector<Entry*> added = entries->add(std::move(files));
                all.insert(all.end(), added.begin(), added.end());
                // A few files are not worth a turn of the lock before the walk's end.
                if (all.size() - handedIn < kFilesHandedInWhileWalking) return;
                lock.lock();
                source.entries = entries;
                source.found.insert(source.found.end(), all.begin() + static_cast<std::ptrdiff_t>(handedIn), all.end());
                handedIn = all.size();
                wakeTaker = index == consumer;
                addWorkers(lock, 1);
                letGo(lock, wakeTaker);
            });
            if (resolved.isFolder && all.empty() && !resolved.anyExcluded) {
                throw LoadError(text::pathText(source.path), u"enthält keine Moduldateien (.bas, .cls, .frm)");
            }
            if (!resolved.files.empty()) {
                const std::vector<Entry*> added = entries->add(std::move(resolved.files));
                all.insert(all.end(), added.begin(), added.end());
            }
            atEnd.assign(all.begin() + static_cast<std::ptrdiff_t>(handedIn), all.end());
            std::sort(all.begin(), all.end(),
                      [](const Entry* a, const Entry* b) { return a->file.relative < b->file.relative; });
        } catch (...) {
            failure = asLoadError(source.path);
        }
        if (!lock.owns_lock()) lock.lock();
        source.entries = entries;
        source.failure = failure;
        if (!failure) {
            // Set only for a document: the files of a folder load while it is walked.
            if (resolved.isDocument) source.isDocument = true;
            source.name = std::move(resolved.name);
            source.fileName = std::move(resolved.fileName);
            source.found.insert(source.found.end(), atEnd.begin(), atEnd.end());
            source.ordered = std::move(all);
        }
        source.resolved = true;
        addWorkers(lock, 1);
        wakeTaker = true;
    }

    // Loads one file of the source into its slot with no lock held: the
    // module text it counts as held.
    std::size_t load(Source& source, Entry& entry) {
        FoundFile& file = entry.file;
        try {
            entry.slot = new (entry.room) Slot();
            Slot& slot = *entry.slot;
            if (source.isDocument) {
                slot.document = office::loadOfficeDocument(source.path);
            } else {
                slot.module = loadModuleFileParts(source.path, file, options.filters);
                slot.foldedName = foldText(slot.module->name);
            }
        } catch (...) {
            entry.failure = asLoadError(file.pathFrom(source.path));
        }
        file.folder.reset();
        // Counted as loaded, whatever onLoaded lets go of.
        const std::size_t bytes = entry.slot && entry.slot->module ? bytesOf(*entry.slot->module) : 0;
        if (!entry.failure) {
            try {
                workOn(*entry.slot, file, options);
            } catch (...) {
                entry.failure = asLoadError(file.pathFrom(source.path));
            }
        }
        return bytes;
    }

    void work() {
        std::unique_lock lock(mutex);
        addWorkers(lock, 2);
        bool wakeTaker = false;
        while (!stopping) {
            auto job = pickJob();
            if (!job) {
                if (std::exchange(wakeTaker, false)) slotDone.notify_all();
                ++idle;
                workAvailable.wait(lock);
                --idle;
                continue;
            }
            run(*job, lock, wakeTaker);
        }
        if (wakeTaker) slotDone.notify_all();
    }

    // Marks the source handed out and wakes the loaders it held back. The
    // folders of files no job will read are let go.
    void consume(Source& source) {
        for (std::size_t i = 0; source.started < source.found.size() && i < source.found.size(); ++i) {
            if (!source.found[i]->started) source.found[i]->file.folder.reset();
        }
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
    state_->workers.resize(state_->maxWorkers);
    state_->options = std::move(options);
    // With several sources, loading threads start walking them at once,
    // beside the caller's first.
    std::unique_lock lock(state_->mutex);
    state_->addWorkers(lock, state_->maxWorkers);
}

ProjectStream::~ProjectStream() {
    {
        std::unique_lock lock(state_->mutex);
        state_->stopping = true;
        state_->workAvailable.notify_all();
        state_->started.wait(lock, [&] { return state_->starting == 0; });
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
    // Only the caller's thread touches what is left of the source handed out last.
    s.spent.reset();
    if (s.consumer > 0) {
        Source& last = s.sources[s.consumer - 1];
        std::vector<Entry*>().swap(last.found);
        std::vector<Entry*>().swap(last.ordered);
    }
    std::unique_lock lock(s.mutex);
    if (s.consumer >= s.sources.size()) throw std::out_of_range("ProjectStream::next");
    Source& source = s.sources[s.consumer];
    ProjectBuild build(source);
    std::exception_ptr failure;
    std::size_t takenIn = 0;
    while (true) {
        if (source.resolved) {
            if (source.failure) break;
            const auto& ordered = source.ordered;
            while (source.checked < ordered.size() && ordered[source.checked]->done &&
                   !ordered[source.checked]->failure) {
                ++source.checked;
            }
            if (takenIn < source.checked) {
                // Done entries are no longer written by the loaders (and
                // never move): they are taken in with the lock let go.
                takenIn = source.checked;
                lock.unlock();
                try {
                    build.takeIn(ordered, takenIn, take);
                } catch (...) {
                    failure = std::current_exception();
                }
                lock.lock();
                if (failure) break;
                continue;
            }
            if (source.checked == ordered.size() || ordered[source.checked]->done) break;
        }
        // Taking in as the files load, the caller loads one file at a time
        // in between: the entries done meanwhile wait for it no longer than that.
        if (auto job = s.pickJob(take ? 1 : kFilesPerTurn)) {
            bool wakeTaker = false;  // the taker is this thread
            s.run(*job, lock, wakeTaker);
            continue;
        }
        s.slotDone.wait(lock);
    }
    if (!failure) failure = source.failure;
    if (!failure && source.checked < source.ordered.size()) failure = source.ordered[source.checked]->failure;
    // Entries still loading are held for their jobs as well.
    s.spent = source.loading == 0 ? std::move(source.entries) : source.entries;
    s.consume(source);
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
    return build.finish();
}

}  // namespace vbide
