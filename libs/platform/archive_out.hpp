// A zip archive that appears whole or not at all. libzip writes it, and its
// own temporary, inside a staging folder beside the destination; only the
// finished file is renamed out to the destination. A kill leaves nothing
// under the destination's name, and the next archive made in that folder
// sweeps what ended runs left; a stop asked for through the cancel flag ends
// the writing and leaves nothing at all.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "platform/staging.hpp"

typedef struct zip zip_t;

namespace platform::zip {

struct Api;

class ArchiveOut {
public:
    // A new, empty archive bound for `destination`, written as `part_name`
    // inside the staging folder until it is finished.
    static base::Result<ArchiveOut> create(const std::filesystem::path& destination, std::string_view part_name);

    ArchiveOut(ArchiveOut&& other) noexcept;
    ArchiveOut& operator=(ArchiveOut&&) = delete;
    ArchiveOut(const ArchiveOut&) = delete;
    ArchiveOut& operator=(const ArchiveOut&) = delete;
    // An archive never finished is thrown away with its staging folder.
    ~ArchiveOut();

    const Api& api() const { return *api_; }
    zip_t* zip() const { return zip_; }

    // Writes the entries added so far, telling `progress` the fraction
    // written; its cancel flag stops the writing with an error of kind
    // Cancelled. Then renames the archive to the destination, over a file
    // there only when `replace`.
    base::Result<void> finish(const base::Progress& progress, bool replace);

private:
    struct Watch {
        base::Progress progress;
    };
    ArchiveOut(const Api* api, StagingFolder staging, std::filesystem::path part, std::filesystem::path destination,
               zip_t* zip)
        : api_(api), staging_(std::move(staging)), part_(std::move(part)), destination_(std::move(destination)),
          zip_(zip) {}

    const Api* api_;
    StagingFolder staging_;
    std::filesystem::path part_;
    std::filesystem::path destination_;
    zip_t* zip_;
    std::unique_ptr<Watch> watch_;
};

// Removes the plain files in `folder` whose names `abandoned` picks and that
// nobody has written for an hour: the partial archives launchers before the
// staging folders left beside their output, which carry no mark to tell a
// live writer by.
void sweep_abandoned_parts(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& abandoned);
// libzip's temporary of `archive`: "{archive name}.XXXXXX".
bool is_zip_temporary_of(std::string_view name, std::string_view archive);

}  // namespace platform::zip
