/*
 * Checks the download layer from single verified fetches up to whole batches and the worker
 * threads beneath them. Fetches are plain functions from a URL to bytes or an error, so the tests
 * substitute tables, slow answers and failing answers for the network. A batch leaves matching
 * files alone, fetches the others through its workers, checks size and then digest, and places
 * each file by way of a partial file. The Cancel flag belongs to the whole process and outlives a
 * batch, so a test that sets it has to clear it again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

using mojang::DownloadItem;

// Answers from a table of bodies and counts the calls per URL.
struct TableFetch {
    // The transparent std::less<> lets find() take the string_view URL without building a string
    // first.
    std::map<std::string, std::string, std::less<>> bodies;
    std::map<std::string, int, std::less<>> calls;
    // Guards the table because a batch may call the fetch from several workers at once.
    std::mutex mutex;
    // The returned function holds a pointer to this table, so the table must outlive it. Bodies
    // changed later also show through functions handed out earlier.
    mojang::Fetch fetch() {
        return [this](std::string_view url) -> base::Result<std::string> {
            std::lock_guard lock(mutex);
            ++calls[std::string(url)];
            auto it = bodies.find(url);
            // The error leaves out the URL because callers put their own name for the file in
            // front of it.
            if (it == bodies.end()) return base::fail("answered HTTP 404");
            return it->second;
        };
    }
    // Reads the counts without the lock, so call it once the fetching is over.
    int total() {
        int n = 0;
        for (const auto& [url, count] : calls) n += count;
        return n;
    }
};

// Gives the URL and the destination the same file name and takes size and digest from the body, so
// the item is satisfied by exactly that body.
DownloadItem item_for(const support::TempDir& dir, const std::string& name, const std::string& body) {
    return {body.size(), "https://libraries.minecraft.net/" + name, support::sha1_hex(body), dir / name};
}

TEST(VerifiedDownloads, PinsCompareByteForByte) {
    TableFetch table;
    table.bodies["u"] = "body";
    auto sha = support::sha1_hex("body");
    EXPECT_EQ(*mojang::fetch_verified(table.fetch(), "u", sha), "body");
    std::string upper = sha;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Digests are compared as text, so the upper-case form of the right digest is refused. The
    // message shows the digest of the bytes received, in lower case.
    EXPECT_EQ(mojang::fetch_verified(table.fetch(), "u", upper).error().message(),
              fmt::format("is not the one Torvane pins (sha1 {})", sha));
    EXPECT_EQ(mojang::fetch_verified(table.fetch(), "missing", sha).error().message(), "answered HTTP 404");
    EXPECT_EQ(mojang::bytes_sha1_hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(VerifiedDownloads, FileDigestsAndPlacement) {
    support::TempDir dir;
    EXPECT_EQ(mojang::file_sha1(dir / "missing"), std::nullopt);
    EXPECT_EQ(mojang::file_sha1(dir.path()), std::nullopt);
    // The folders a and a/b do not exist yet; writing creates them.
    ASSERT_TRUE(mojang::write_via_partial(dir / "a/b/c.bin", ""));
    EXPECT_EQ(mojang::file_sha1(dir / "a/b/c.bin"), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    ASSERT_TRUE(mojang::write_via_partial(dir / "a/b/c.bin", "new"));
    EXPECT_EQ(*platform::read_bytes(dir / "a/b/c.bin"), "new");
    // A folder standing at the destination lets the partial file be written and makes the rename
    // onto it fail.
    std::filesystem::create_directories(dir / "a/folder");
    auto failed = mojang::write_via_partial(dir / "a/folder", "xyz");
    ASSERT_FALSE(failed);
    // The error names the destination, not the partial file the bytes went to.
    EXPECT_TRUE(failed.error().message().starts_with((dir / "a/folder").native() + ": ")) << failed.error().message();
    // The bytes went to "{name}.partial", which the failed rename left beside the path.
    EXPECT_EQ(*platform::read_bytes(dir / "a/folder.partial"), "xyz");
    EXPECT_FALSE(std::filesystem::exists(dir / "a/b/c.bin.partial"));
    // A partial file left by an earlier failure is emptied and written again.
    std::filesystem::remove(dir / "a/folder");
    ASSERT_TRUE(mojang::write_via_partial(dir / "a/folder", "y"));
    // Without emptying, "y" over the old "xyz" would read "yyz".
    EXPECT_EQ(*platform::read_bytes(dir / "a/folder"), "y");
    EXPECT_FALSE(std::filesystem::exists(dir / "a/folder.partial"));
}

TEST(VerifiedDownloads, PinnedVersionFileAcceptsAnyListedDigest) {
    support::TempDir dir;
    auto target = dir / "versions/1.21/1.21.json";
    // The file on disk matches the second pinned digest, which is enough to accept it with no
    // request and no progress line.
    ASSERT_TRUE(mojang::write_via_partial(target, "second"));
    TableFetch table;
    std::vector<std::string> progress;
    mojang::MinecraftPins pins{"1.21", "", {support::sha1_hex("first"), support::sha1_hex("second")}};
    auto report = [&](const base::ProgressReport& r) { progress.emplace_back(r.text); };
    ASSERT_TRUE(mojang::fetch_pinned_version_file(pins, target, table.fetch(), report));
    EXPECT_EQ(table.total(), 0);
    EXPECT_TRUE(progress.empty());

    std::filesystem::remove(target);
    // The URL is built from the first digest, even though a file matching either of them is
    // accepted.
    auto url = fmt::format("https://piston-meta.mojang.com/v1/packages/{}/1.21.json", pins.version_file_sha1s[0]);
    table.bodies[url] = "tampered";
    // Refused bytes never reach the target, and the digest named is that of the answer, not the
    // one expected.
    EXPECT_EQ(mojang::fetch_pinned_version_file(pins, target, table.fetch(), report).error().message(),
              fmt::format("Mojang's 1.21 version file is not the one Torvane pins (sha1 {})", support::sha1_hex("tampered")));
    EXPECT_FALSE(std::filesystem::exists(target));
    // A failed fetch reads on from the file's name, whatever its error.
    table.bodies.erase(url);
    EXPECT_EQ(mojang::fetch_pinned_version_file(pins, target, table.fetch(), report).error().message(),
              "Mojang's 1.21 version file answered HTTP 404");
    const mojang::Fetch offline = [](std::string_view) -> base::Result<std::string> {
        return base::fail(base::Error(base::ErrorKind::NoConnection,
                                      "piston-meta.mojang.com could not be reached: is this computer offline?"));
    };
    const auto unreached = mojang::fetch_pinned_version_file(pins, target, offline, report);
    EXPECT_EQ(unreached.error().message(),
              "Mojang's 1.21 version file piston-meta.mojang.com could not be reached: is this computer offline?");
    // Putting the file's name before the text must not lose the error's kind, which callers can
    // still test for.
    EXPECT_EQ(unreached.error().kind(), base::ErrorKind::NoConnection);
    table.bodies[url] = "first";
    ASSERT_TRUE(mojang::fetch_pinned_version_file(pins, target, table.fetch(), report));
    EXPECT_EQ(*platform::read_bytes(target), "first");
    EXPECT_EQ(progress.back(), "Downloading the 1.21 version file from Mojang");
}

TEST(DownloadBatch, SkipsPresentFilesAndReplacesWrongOnes) {
    support::TempDir dir;
    TableFetch table;
    std::vector<DownloadItem> items;
    for (int i = 0; i < 5; ++i) {
        auto body = fmt::format("file {}", i);
        items.push_back(item_for(dir, fmt::format("f{}.jar", i), body));
        table.bodies[items.back().url] = body;
    }
    // This item can be judged by its digest alone, both now and when the second run looks at the
    // file on disk.
    items[4].size.reset();  // no size: any length whose digest matches
    ASSERT_TRUE(mojang::download_batch(items, table.fetch(), {}));
    EXPECT_EQ(table.total(), 5);
    table.calls.clear();
    ASSERT_TRUE(mojang::download_batch(items, table.fetch(), {}));
    EXPECT_EQ(table.total(), 0);

    // "damaged" is 7 bytes where "file 2" is 6, so the file no longer fits its item and must be
    // replaced.
    std::ofstream(dir / "f2.jar") << "damaged";
    // The same destination twice is fetched and written once.
    items.push_back(items[2]);
    ASSERT_TRUE(mojang::download_batch(items, table.fetch(), {}));
    // The other four files still match, and the repeated item adds no second request.
    EXPECT_EQ(table.total(), 1);
    EXPECT_EQ(*platform::read_bytes(dir / "f2.jar"), "file 2");
    // Once no batch is running there is no progress to show.
    EXPECT_EQ(mojang::mojang_download_progress(), std::nullopt);
}

TEST(DownloadBatch, ChecksSizeBeforeDigestAndCountsFailures) {
    support::TempDir dir;
    TableFetch table;
    std::vector<DownloadItem> items;
    for (int i = 0; i < 10; ++i) {
        auto body = fmt::format("object {}", i);
        items.push_back(item_for(dir, fmt::format("o{}", i), body));
        // The first three items get no body, so they answer 404 while the other seven succeed.
        if (i >= 3) table.bodies[items.back().url] = body;
    }
    mojang::BatchOptions options;
    // A single worker takes the items in order, which makes items[0] the first failure for
    // certain.
    options.threads = 1;
    options.stop_at_first_error = false;
    auto counted = mojang::download_batch(items, table.fetch(), options);
    ASSERT_FALSE(counted);
    EXPECT_EQ(counted.error().message(),
              fmt::format("3 of 10 files failed, the first: {} answered HTTP 404", items[0].url));
    // The last item was still written, so the failures before it did not end the batch.
    EXPECT_TRUE(std::filesystem::exists(dir / "o9"));
    // One of one reads as any other count.
    EXPECT_EQ(mojang::download_batch({items[0]}, table.fetch(), options).error().message(),
              fmt::format("1 of 1 files failed, the first: {} answered HTTP 404", items[0].url));

    // "short" is 5 bytes against the 8 of "object 0", so the size is reported and not the digest.
    // "Object 1" has the full 8 bytes and gets as far as the digest check.
    table.bodies[items[0].url] = "short";
    table.bodies[items[1].url] = "Object 1";  // right length, wrong content
    // The counting run wrote o3 to o9. They must go so that a worker reaching them would have to
    // fetch and be counted. Removing a file that was never written is no error.
    for (auto& i : items) std::filesystem::remove(i.dest);
    options.stop_at_first_error = true;
    EXPECT_EQ(mojang::download_batch({items[0]}, table.fetch(), options).error().message(),
              fmt::format("{} is 5 bytes, not the 8 Mojang lists", items[0].url));
    EXPECT_EQ(mojang::download_batch({items[1]}, table.fetch(), options).error().message(),
              fmt::format("{} is not the one Torvane pins (sha1 {})", items[1].url, support::sha1_hex("Object 1")));
    EXPECT_FALSE(std::filesystem::exists(items[0].dest));
    EXPECT_FALSE(std::filesystem::exists(items[1].dest));

    // Stopping at the first error: no worker takes an item after it.
    table.calls.clear();
    EXPECT_FALSE(mojang::download_batch(items, table.fetch(), options));
    // The one request is for items[0], whose wrong size ends the batch.
    EXPECT_EQ(table.total(), 1);
}

TEST(DownloadBatch, ProgressCancelAndRetries) {
    support::TempDir dir;
    std::vector<std::string> progress;
    std::mutex progress_mutex;
    mojang::BatchOptions options;
    options.threads = 2;
    // The callback locks because it can run on a different thread from the one reading the list.
    options.progress = [&](const base::ProgressReport& r) {
        std::lock_guard lock(progress_mutex);
        progress.emplace_back(r.text);
    };
    // A 1 ms wake against fetches of 30 ms leaves time for a count to be told before the batch
    // ends: four files on two workers take about 60 ms.
    options.wake = std::chrono::milliseconds(1);
    auto slow = [](std::string_view) -> base::Result<std::string> {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return std::string("x");
    };
    std::vector<DownloadItem> items;
    for (int i = 0; i < 4; ++i) items.push_back(item_for(dir, fmt::format("p{}", i), "x"));
    ASSERT_TRUE(mojang::download_batch(items, slow, options));
    ASSERT_FALSE(progress.empty());
    // How many files are done at the first report depends on timing, so just the total is checked.
    EXPECT_TRUE(progress.front().ends_with(" of 4 files")) << progress.front();

    progress.clear();
    // An empty batch succeeds without telling a count such as "0 of 0 files".
    ASSERT_TRUE(mojang::download_batch({}, slow, options));
    EXPECT_TRUE(progress.empty());

    // The flag is already set before the batch starts. All four files are in place from the first
    // run, yet the batch must end as cancelled.
    std::atomic<bool> cancel{true};
    options.progress = options.progress.cancelled_by(&cancel);
    options.stop_at_first_error = false;
    const auto cancelled = mojang::download_batch(items, slow, options);
    // Even when failures are being counted, a cancel comes back in its own words and not as "n of
    // 4 files failed".
    EXPECT_EQ(cancelled.error().message(), mojang::cancelled_text);
    EXPECT_EQ(cancelled.error().kind(), base::ErrorKind::Cancelled);

    // Cancel pressed while the batch's last file comes: nothing is left to
    // refuse, and the batch still ends cancelled.
    auto cancelling = [](std::string_view) -> base::Result<std::string> {
        // The flag is set from inside the fetch, after the worker has passed any check made before
        // fetching.
        mojang::cancel_mojang_download();
        return std::string("x");
    };
    const auto last = mojang::download_batch({item_for(dir, "last", "x")}, cancelling, {1, true, {}, std::chrono::milliseconds(1)});
    ASSERT_FALSE(last);
    EXPECT_EQ(last.error().kind(), base::ErrorKind::Cancelled);
    EXPECT_EQ(last.error().message(), mojang::cancelled_text);
    // Only a start clears it: the next batch does not fetch at all.
    int fetched = 0;
    auto counted = [&](std::string_view) -> base::Result<std::string> {
        ++fetched;
        return std::string("y");
    };
    EXPECT_FALSE(mojang::download_batch({item_for(dir, "next", "y")}, counted, {1, true, {}, std::chrono::milliseconds(1)}));
    // The flag is shared by the whole process, so leaving it set would also cancel batches in
    // later tests.
    mojang::clear_mojang_download_cancel();
    EXPECT_TRUE(mojang::download_batch({item_for(dir, "next", "y")}, counted, {1, true, {}, std::chrono::milliseconds(1)}));
    // One call in total, from the batch after the clear; the refused batch made none.
    EXPECT_EQ(fetched, 1);

    int calls = 0;
    auto flaky = [&](std::string_view) -> base::Result<std::string> {
        // Calls 1 and 2 fail and call 3 answers, so success needs exactly the third try.
        if (++calls < 3) return base::fail("reset");
        return std::string("ok");
    };
    EXPECT_EQ(*mojang::retrying_fetch(flaky)("u"), "ok");
    EXPECT_EQ(calls, 3);
    // Starting at -10 keeps the count below 3 throughout. Three tries take it to -7, which shows
    // there is no fourth, and the fetch's own error comes back.
    calls = -10;
    EXPECT_EQ(mojang::retrying_fetch(flaky)("u").error().message(), "reset");
    EXPECT_EQ(calls, -7);
}

TEST(DownloadWorkers, OneWorkerForNoThreadsAndFaultsComeBack) {
    std::atomic<std::uint64_t> done{0};
    std::atomic<int> ran{0};
    // Zero threads still means one worker, or the work would never be done.
    mojang::run_download_workers([&] { ++ran; }, 0, 5, done, {});
    EXPECT_EQ(ran.load(), 1);
    ran = 0;
    // Eight threads for three files are cut down to three workers, one per file.
    mojang::run_download_workers([&] { ++ran; }, 8, 3, done, {});
    EXPECT_EQ(ran.load(), 3);
    // An exception leaving a std::thread would end the program, so the workers' fault has to be
    // carried over and thrown again in the calling thread.
    EXPECT_THROW(mojang::run_download_workers([] { throw std::logic_error("broken"); }, 4, 4, done, {}),
                 std::logic_error);
}

// While the workers run, every tenth look at them tells the files done of
// all; the scope ends once the last worker has.
TEST(DownloadWorkers, TheWaitingThreadCountsTheFilesDone) {
    struct Case {
        std::uint64_t done, total;
        const char* text;
    } cases[] = {{2, 5, "2 of 5 files"}, {0, 1, "0 of 1 files"}, {1, 1, "1 of 1 files"}};
    for (const auto& c : cases) {
        // The worker never raises this count, so the text to expect is fixed. In the last case it
        // already equals the total, and the count is still told while the worker runs.
        std::atomic<std::uint64_t> done{c.done};
        std::atomic<bool> told{false};
        std::vector<std::string> texts;
        const base::Progress progress([&](const base::ProgressReport& report) {
            texts.emplace_back(report.text);
            told = true;
        });
        // The worker ends only after a count was told, so the wait has looked ten times.
        mojang::run_download_workers(
            [&] {
                while (!told) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            1, c.total, done, progress, std::chrono::milliseconds(1));
        ASSERT_FALSE(texts.empty());
        // More reports may come before the worker notices the first, so only the first is
        // compared.
        EXPECT_EQ(texts.front(), c.text);
    }
}

}  // namespace
