/*
 * Serves an index, ratings and named files through the fake HTTP service. The handlers share
 * ownership of the state and read it under its mutex at request time, so a setter changes the next
 * answer without new routes. A nonzero status takes the place of the normal answer on each of
 * these routes.
 */
#include "support/fake_registry.hpp"

namespace support {

FakeRegistry::FakeRegistry() { add_routes(); }
FakeRegistry::FakeRegistry(const TestCertificate& certificate) : http(certificate) { add_routes(); }

void FakeRegistry::add_routes() {
    auto state = state_;
    // Takes a pointer to a State member, so one handler body serves both documents.
    auto answer = [state](std::string State::*field) {
        return [state, field](const LoggedRequest&) {
            std::lock_guard lock(state->mutex);
            if (state->status) return Reply{.status = state->status};
            return Reply{.status = 200, .headers = {{"Content-Type", "application/json"}}, .body = (*state).*field};
        };
    };
    http.route("GET", "/index.json", answer(&State::index));
    http.route("GET", "/api/mods/ratings", answer(&State::ratings));
}

void FakeRegistry::set_index(std::string text) {
    std::lock_guard lock(state_->mutex);
    state_->index = std::move(text);
}

void FakeRegistry::fail_with(int status) {
    std::lock_guard lock(state_->mutex);
    state_->status = status;
}

void FakeRegistry::set_ratings(std::string text) {
    std::lock_guard lock(state_->mutex);
    state_->ratings = std::move(text);
}

void FakeRegistry::add_file(const std::string& name, std::string bytes) {
    auto state = state_;
    {
        std::lock_guard lock(state->mutex);
        // Stored before the route is added, so a new route finds its file; a repeated name
        // replaces the bytes.
        state->files[name] = std::move(bytes);
    }
    http.route("GET", "/files/" + name, [state, name](const LoggedRequest&) {
        std::lock_guard lock(state->mutex);
        if (state->status) return Reply{.status = state->status};
        return Reply{.status = 200, .body = state->files[name]};
    });
}

}  // namespace support
