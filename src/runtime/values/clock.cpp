#include "runtime/values/clock.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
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
    auto wall = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto hundredths = duration_cast<milliseconds>(wall.time_since_epoch()).count() % 1000 / 10;
    Date date = Date::fromYmd(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                              static_cast<unsigned>(local.tm_mday));
    return Moment{
        date,
        Time::fromHms(static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                      static_cast<unsigned>(std::min(local.tm_sec, 59)), static_cast<unsigned>(hundredths))};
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
