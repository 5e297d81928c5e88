// Many projects on the loading threads: handed out in the order asked for,
// each with its own error, whatever finishes first.
#include "load_error.h"
#include "project_stream.h"
#include "temp_folder.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Lays out source trees under the inherited folder and reads them back through a ProjectStream. A
// test writes its files first, then builds the stream with a list of paths, then asks once per
// path; an ask that throws LoadError uses up that path's turn, so the one after it yields the
// following project. Most checks repeat with several thread counts, since the results must not
// depend on how the loading is spread.
class Stream : public TempFolderTest {
protected:
    // Paths are relative to the folder, and missing parents are made on the way. Binary mode keeps
    // \r\n and NUL bytes exactly as given. The temporary stream closes at the end of its
    // statement, so the file is complete before a loader can open it.
    void write(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }
};

// The cases never overlap: projects 0, 7, 14, 21, 28 and 35 are large, while 4, 13, 22 and 31 are
// broken and small. Each ask must therefore match its own p, or a swapped result shows up as a
// wrong name, count or error.
TEST_F(Stream, ProjectsAndErrorsComeInTheOrderAskedFor) {
    std::vector<fs::path> sources;
    for (int p = 0; p < 40; ++p) {
        const std::string name = "p" + std::to_string(p);
        // Large and small projects mixed, so later ones finish first.
        const int modules = p % 7 == 0 ? 60 : 2;
        for (int m = 0; m < modules; ++m) {
            // Every fifth module carries the word, starting with m = 0. Sixty modules give 0, 5,
            // ... 55, which is 12; two modules give only m = 0, which is 1. The expected counts
            // further down rest on this.
            const std::string marker = m % 5 == 0 ? "' ToDo: x\r\n" : "' nichts\r\n";
            // The two lines of 1000 blanks bring a module to about 2 KB, so a large project of
            // some 120 KB goes far beyond the 16 KB allowed ahead.
            write(name + "/m" + std::to_string(m) + ".bas",
                  "Attribute VB_Name = \"M" + std::to_string(m) + "\"\r\n" + std::string(1000, ' ') + "\r\n" + std::string(1000, ' ') + "\r\n" + marker);
        }
        // The explicit length 7 keeps the NUL, at which a plain literal would end. The file does
        // not contain the word of the filter either, so its error must come up although a sound
        // module like it would just be left out.
        if (p % 9 == 4) write(name + "/zz.bas", std::string("kaputt\0", 7));
        sources.push_back(folder / name);
    }
    vbide::StreamOptions options;
    options.filters.emplace_back(u"ToDo:", true);
    options.threads = 4;
    options.bytesAhead = 16 << 10;  // little ahead: the loaders wait for the caller
    vbide::ProjectStream stream(sources, std::move(options));
    // Asks exactly once per source. Leaving out the ask for a broken project would shift all later
    // ones by one place.
    for (int p = 0; p < 40; ++p) {
        const std::string name = "p" + std::to_string(p);
        if (p % 9 == 4) {
            try {
                stream.next();
                ADD_FAILURE() << name << " loaded";
            } catch (const vbide::LoadError& e) {
                EXPECT_NE(std::string(e.what()).find(name + "/zz.bas: ist keine Textdatei"), std::string::npos)
                    << e.what();
            }
            continue;
        }
        const auto project = stream.next();
        // Copying char by char into UTF-16 is enough here because the names are plain ASCII. The
        // project takes the name of its folder.
        EXPECT_EQ(project->Name(), std::u16string(name.begin(), name.end()));
        // Only the modules that can hold the word are kept.
        const std::size_t expected = p % 7 == 0 ? 12 : 1;
        EXPECT_EQ(project->components().size(), expected) << name;
        // m0.bas holds the word and sorts first, so M0 leads in large and small projects alike.
        EXPECT_EQ(project->components().front()->Name(), u"M0");
    }
}

TEST_F(Stream, TheFirstBrokenFileInPathOrderIsReportedWhicheverThreadFindsOneFirst) {
    // Loading threads take several files of a folder at a time; two broken
    // files far apart, and a slow large file before the first of them.
    std::string lotsOfLines;
    // 200000 lines of 7 bytes make 1.4 MB, against a few dozen bytes in the other modules.
    for (int line = 0; line < 200000; ++line) lotsOfLines += "x = 1\r\n";
    for (int m = 0; m < 40; ++m) {
        // Counting from 100 keeps the numbers at three digits, so that path order is also number
        // order: the slow file is m105.bas, the broken ones are m107.bas and m131.bas.
        const std::string name = "p/m" + std::to_string(100 + m) + ".bas";
        if (m == 7 || m == 31) {
            write(name, std::string("kaputt\0", 7));
        } else {
            write(name, "Attribute VB_Name = \"M" + std::to_string(m) + "\"\r\n' ToDo: x\r\n" +
                            (m == 5 ? lotsOfLines : std::string()));
        }
    }
    write("q/a.bas", "Attribute VB_Name = \"A\"\r\n' ToDo: x\r\n");
    // With one thread the files cannot overtake each other; the higher counts must report the same
    // file as that run.
    for (const unsigned threads : {1u, 2u, 4u, 15u}) {
        vbide::StreamOptions options;
        options.threads = threads;
        vbide::ProjectStream stream({folder / "p", folder / "q"}, std::move(options));
        try {
            stream.next();
            ADD_FAILURE() << "p loaded with " << threads << " threads";
        } catch (const vbide::LoadError& e) {
            // With more threads m131.bas may well be found broken while m105.bas is still being
            // read. Reporting it would make the message depend on timing, so only m107.bas is
            // accepted.
            EXPECT_NE(std::string(e.what()).find("m107.bas: ist keine Textdatei"), std::string::npos)
                << threads << " threads: " << e.what();
        }
        // The failure of p must not spill over: q still arrives with its single module.
        EXPECT_EQ(stream.next()->components().size(), 1u) << threads << " threads";
    }
}

// Enough files that their folder is listed in several reads of entries,
// in an order of the file system's own.
constexpr int kListedInSeveralReads = 600;

// The component name comes from the header, not from the file name, so a test can choose names
// that clash or tell files apart whatever the files are called.
std::string moduleText(const std::string& name) { return "Attribute VB_Name = \"" + name + "\"\r\n' ToDo: x\r\n"; }

// Seven bytes including the NUL, which is what makes the loader refuse the file as not being text.
const std::string kBroken("kaputt\0", 7);

// The error of the next project, empty if it loads.
std::string nextError(vbide::ProjectStream& stream) {
    // Only LoadError counts as an answer; any other exception passes through and fails the test. A
    // project that loads is dropped at once, but its turn is used up.
    try {
        stream.next();
    } catch (const vbide::LoadError& e) {
        return e.what();
    }
    return {};
}

// Sets no filter, so sound modules are all kept and component counts can be compared directly with
// the number of files written.
vbide::StreamOptions onThreads(unsigned threads) {
    vbide::StreamOptions options;
    options.threads = threads;
    return options;
}

TEST_F(Stream, FilesOfALargeFolderComeInPathOrder) {
    // Byte order, not the order of the walk: '.' < '/' < '0', and a
    // folder's files are listed before its subfolders.
    std::vector<std::string> files;
    // The numbers are not padded on purpose of the check: by bytes Modul_10.bas comes before
    // Modul_2.bas, so sorting by number would fail.
    for (int m = 0; m < kListedInSeveralReads; ++m) files.push_back("Modul_" + std::to_string(m) + ".bas");
    // These names sit on the borders of the order. Modul_1.bas, Modul_1/y.bas and Modul_10.bas
    // must follow one another in this way, and B.bas comes before a.bas because capitals have the
    // lower byte values.
    for (const char* file : {"a.bas", "a/b.bas", "a/c/d.bas", "a0.bas", "B.bas", "Modul_/x.bas", "Modul_1/y.bas"}) {
        files.emplace_back(file);
    }
    // The index makes each component name unique, as a name used twice would fail the whole
    // project. It is taken before the sort, so the names say nothing about the expected order.
    for (std::size_t i = 0; i < files.size(); ++i) write("p/" + files[i], moduleText("K" + std::to_string(i)));
    // Sorting whole relative paths as strings gives the expected order, independent of the order
    // in which files were created.
    std::sort(files.begin(), files.end());
    for (const unsigned threads : {1u, 2u, 4u, 15u}) {
        vbide::ProjectStream stream({folder / "p"}, onThreads(threads));
        const auto project = stream.next();
        // Must stop the test on a mismatch, because the loop below indexes the components by the
        // number of files.
        ASSERT_EQ(project->components().size(), files.size()) << threads << " threads";
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(project->components()[i]->origin().pathInFolder.string(), files[i]) << threads << " threads";
        }
    }
}

TEST_F(Stream, ErrorsOfALargeFolderAreTheFirstInPathOrder) {
    // Listed late, first by path: a subfolder's file before the
    // folder's own ("m/" < "m1"), broken files and a name that comes twice.
    for (int m = 0; m < kListedInSeveralReads; ++m) {
        const std::string name = "m" + std::to_string(1000 + m) + ".bas";
        // Broken are m1017.bas, m1067.bas and so on up to m1567.bas. All of them sort after
        // m/zz.bas, which therefore has to win.
        write("kaputt/" + name, m % 50 == 17 ? kBroken : moduleText("K" + std::to_string(m)));
        write("doppelt/" + name, moduleText("K" + std::to_string(m)));
    }
    write("kaputt/m/zz.bas", kBroken);
    write("kaputt/n/zz.bas", kBroken);
    // Differs from K300 in m1300.bas only by case, which still counts as the same name. As
    // m/zz.bas comes first in path order, m1300.bas is the one reported and m/zz.bas the one
    // mentioned as the other place.
    write("doppelt/m/zz.bas", moduleText("k300"));
    // A second clash, with m1301.bas. It completes only at n/zz.bas, behind all files of the
    // folder itself, so it must not be the one reported.
    write("doppelt/n/zz.bas", moduleText("k301"));
    const std::string doppelt = (folder / "doppelt").string();
    for (const unsigned threads : {1u, 4u, 15u}) {
        vbide::ProjectStream stream({folder / "kaputt", folder / "doppelt"}, onThreads(threads));
        EXPECT_EQ(nextError(stream), (folder / "kaputt" / "m" / "zz.bas").string() +
                                         ": ist keine Textdatei (enthält NUL-Bytes)")
            << threads << " threads";
        // The message spells the name as the later file does, K300 and not k300.
        EXPECT_EQ(nextError(stream), doppelt + "/m1300.bas: Komponentenname „K300“ kommt doppelt vor (auch in " +
                                         doppelt + "/m/zz.bas)")
            << threads << " threads";
    }
}

TEST_F(Stream, AFolderThatCannotBeReadFailsItsProjectThoughOtherFilesBroke) {
    // Permissions do not hold root back, so the folder would be listed and the expected error
    // would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    for (int m = 0; m < kListedInSeveralReads; ++m) {
        write("p/m" + std::to_string(m) + ".bas", moduleText("K" + std::to_string(m)));
    }
    // First by path, yet not the error expected: a folder that cannot be listed outranks a broken
    // file, wherever the two stand.
    write("p/a.bas", kBroken);
    write("p/zz/b.bas", moduleText("B"));
    write("q/a.bas", moduleText("A"));
    // Has to come after b.bas is written, since nothing can be created in the folder from here on.
    fs::permissions(folder / "p" / "zz", fs::perms::none);
    for (const unsigned threads : {1u, 4u, 15u}) {
        vbide::ProjectStream stream({folder / "p", folder / "q"}, onThreads(threads));
        EXPECT_EQ(nextError(stream), (folder / "p" / "zz").string() + ": Zugriff verweigert") << threads << " threads";
        EXPECT_EQ(stream.next()->components().size(), 1u) << threads << " threads";
    }
    // Gives the owner access again; without it the folder could not be emptied, nor the tree
    // around it deleted.
    fs::permissions(folder / "p" / "zz", fs::perms::owner_all);
}

// Counts the entries of /proc/self/fd, so it needs Linux. Listing that folder opens a descriptor
// of its own, which is in each count and cancels out when two are compared.
std::size_t openDescriptors() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(Stream, FilesOfMoreFoldersThanAreKeptOpenAreReadAndTheFoldersClosed) {
    // More folders than the loaders keep open for their files (at most 256).
    constexpr int kFolders = 260;
    for (int f = 0; f < kFolders; ++f) {
        const std::string subfolder = "f" + std::to_string(1000 + f);
        // The code line names its own subfolder, so a file read through the wrong folder is
        // noticed even though all of them are called m.bas.
        write("p/" + subfolder + "/m.bas",
              "Attribute VB_Name = \"M" + std::to_string(f) + "\"\r\n' ToDo: " + subfolder + "\r\n");
    }
    // Taken before the stream exists, so that anything it opens counts as extra.
    const std::size_t before = openDescriptors();
    vbide::StreamOptions options;
    options.threads = 4;
    vbide::ProjectStream stream({folder / "p"}, std::move(options));
    const auto project = stream.next();
    ASSERT_EQ(project->components().size(), static_cast<std::size_t>(kFolders));
    for (int f = 0; f < kFolders; ++f) {
        const auto& module = project->components()[static_cast<std::size_t>(f)];
        EXPECT_EQ(module->Name(), u"M" + text::fromUtf8(std::to_string(f)));
        EXPECT_EQ(module->CodeModule()->Lines(1, 1), u"' ToDo: f" + text::fromUtf8(std::to_string(1000 + f)));
    }
    // Stream and project are still alive here, so the folders must be closed by the time the
    // project is handed out, not only when the stream is destroyed.
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace

namespace {

// What the stream's per-component work saw of one component.
struct Seen {
    std::u16string name;
    // Taken from project() while the work runs. It is expected to be false, since a component
    // joins its project only afterwards.
    bool inAProject = false;
    std::int32_t lines = 0;
};

}  // namespace

TEST_F(Stream, WorkOnEachLoadedComponentIsHandedOutWithItsProjectInComponentOrder) {
    // 30 modules, of which every third can hold the word; one project fails late.
    for (int m = 0; m < 30; ++m) {
        // Names run against the file numbers, K29 in m0.bas down to K0 in m29.bas, so work that
        // came in name order would not match. The word is in m = 0, 3, ... 27, which leaves 10
        // modules.
        write("gut/m" + std::to_string(m) + ".bas", "Attribute VB_Name = \"K" + std::to_string(29 - m) + "\"\r\n" +
                                                       (m % 3 == 0 ? "' ToDo: x\r\n" : "' nichts\r\n") + "x = 1\r\n");
    }
    // Loads without trouble and holds the word, so there can already be work for it when z.bas
    // fails the project.
    write("schlecht/a.bas", "Attribute VB_Name = \"A\"\r\n' ToDo: x\r\n");
    write("schlecht/z.bas", std::string("kaputt\0", 7));
    const fs::path document = fs::path(ZW_FIXTURES_DIR) / "office" / "npoi-spreadsheet-SimpleMacro.xlsm";
    vbide::StreamOptions options;
    options.filters.emplace_back(u"ToDo:", true);
    options.threads = 4;
    // Gets the component before its project is handed out. What it returns comes back in work, at
    // the index the component has in its project.
    options.onLoaded = [&](const std::shared_ptr<vbide::MemoryVBComponent>& component) {
        return std::any(
            Seen{component->Name(), component->project() != nullptr, component->CodeModule()->CountOfLines()});
    };
    vbide::ProjectStream stream({folder / "gut", folder / "schlecht", document}, std::move(options));

    vbide::StreamedProject good = stream.nextWithWork();
    ASSERT_EQ(good.project->components().size(), 10u);
    ASSERT_EQ(good.work.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        // The cast must name the very type stored by onLoaded; any other throws std::bad_any_cast.
        const auto& seen = std::any_cast<const Seen&>(good.work[i]);
        const auto& component = good.project->components()[i];
        EXPECT_EQ(seen.name, component->Name());
        EXPECT_FALSE(seen.inAProject);
        // The word's line and "x = 1"; the header line is not counted.
        EXPECT_EQ(seen.lines, 2);
        // Handed out, the component belongs to its project and keeps what it loaded.
        EXPECT_EQ(component->project(), good.project);
        EXPECT_EQ(component->CodeModule()->Lines(1, 1), u"' ToDo: x");
        const std::string file = component->origin().pathInFolder.string();
        // For m12.bas the text from position 1 is "12.bas", and stoi stops at the dot: 12 is
        // divisible by 3 and the name must be K17.
        const int m = std::stoi(file.substr(1));
        EXPECT_EQ(m % 3, 0) << file;
        EXPECT_EQ(text::toUtf8(component->Name()), "K" + std::to_string(29 - m));
    }
    EXPECT_THROW(stream.nextWithWork(), vbide::LoadError);  // its work is dropped with it
    vbide::StreamedProject workbook = stream.nextWithWork();
    ASSERT_FALSE(workbook.project->components().empty());
    // The pairing by index holds for the modules of a document just as for those of a folder.
    ASSERT_EQ(workbook.work.size(), workbook.project->components().size());
    for (std::size_t i = 0; i < workbook.work.size(); ++i) {
        EXPECT_EQ(std::any_cast<const Seen&>(workbook.work[i]).name, workbook.project->components()[i]->Name());
    }
}

TEST_F(Stream, WorkTakenWhileAProjectLoadsComesInComponentOrderAndAFailureIsRaisedAfterIt) {
    // Many modules, so that the first are taken while later ones still load.
    for (int m = 0; m < 200; ++m) {
        const std::string text = "Attribute VB_Name = \"K" + std::to_string(199 - m) + "\"\r\n' ToDo: x\r\n";
        write("gut/m" + std::to_string(1000 + m) + ".bas", text);
        write("doppelt/m" + std::to_string(1000 + m) + ".bas", text);
    }
    // Clashes with K5 in m1194.bas, as 199 - 194 = 5. It sorts last, so the work of all 201
    // modules can be taken before the clash is known.
    write("doppelt/zz.bas", "Attribute VB_Name = \"k5\"\r\n' nichts\r\n");
    vbide::StreamOptions options;
    options.threads = 4;
    options.onLoaded = [](const std::shared_ptr<vbide::MemoryVBComponent>& component) {
        return std::any(component->Name());
    };
    // The same folder is asked for twice, and each mention yields a project of its own. The second
    // one stands behind the failing folder to show that the stream carries on.
    vbide::ProjectStream stream({folder / "gut", folder / "doppelt", folder / "gut"}, std::move(options));
    std::vector<std::u16string> taken;
    // Appends in the order of the calls, which is the very thing checked. The vector has no lock,
    // so this relies on the calls not overlapping.
    const auto take = [&](std::any& work) { taken.push_back(std::any_cast<std::u16string>(work)); };

    const auto project = stream.nextTakingWork(take);
    ASSERT_EQ(project->components().size(), 200u);
    ASSERT_EQ(taken.size(), 200u);
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], project->components()[i]->Name());

    // The list gathers over several asks, so it is emptied before each to make the counts those of
    // one project.
    taken.clear();
    try {
        stream.nextTakingWork(take);
        ADD_FAILURE() << "loaded";
    } catch (const vbide::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("zz.bas: Komponentenname „k5“ kommt doppelt vor (auch in "),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(taken.size(), 201u);  // all taken before the name was found twice: the caller drops them

    taken.clear();
    EXPECT_EQ(stream.nextTakingWork(take)->components().size(), 200u);
    EXPECT_EQ(taken.size(), 200u);
}
