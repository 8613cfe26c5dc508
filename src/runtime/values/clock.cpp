#include "runtime/values/clock.hpp"

#include <chrono>
#include <mutex>
#include <optional>

namespace values {
namespace {
std::mutex gMutex;
std::optional<Moment> gFixed;

Moment advance(Moment m) {
    if (m.time.value() >= 8640000) return Moment{m.date.plusDays(1), Time{1}};
    return Moment{m.date, Time{m.time.value() + 1}};
}
}  // namespace

Moment Clock::now() {
    {
        std::lock_guard lock{gMutex};
        if (gFixed) {
            Moment m = *gFixed;
            gFixed = advance(m);
            return m;
        }
    }
    using namespace std::chrono;
    auto local = zoned_time{current_zone(), system_clock::now()}.get_local_time();
    auto day = floor<days>(local);
    auto since = duration_cast<milliseconds>(local - day).count();
    Date date = Date::fromSysDays(sys_days{day.time_since_epoch()});
    return Moment{date, Time{static_cast<std::int32_t>(since / 10 + 1)}};
}

void Clock::fix(Moment moment) {
    std::lock_guard lock{gMutex};
    gFixed = moment;
}

void Clock::release() {
    std::lock_guard lock{gMutex};
    gFixed.reset();
}

}  // namespace values
