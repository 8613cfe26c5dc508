#include "runtime/values/clock.hpp"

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
    // The local civil time, through the C library: the standard library at hand has no time zones.
    using namespace std::chrono;
    auto nowPoint = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(nowPoint);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    auto hundredths = duration_cast<milliseconds>(nowPoint.time_since_epoch()).count() % 1000 / 10;
    Date date = Date::fromYmd(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                              static_cast<unsigned>(local.tm_mday));
    // A leap second (tm_sec 60) is shown as the last second of its minute.
    Time time = Time::fromHms(static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                              static_cast<unsigned>(local.tm_sec > 59 ? 59 : local.tm_sec),
                              static_cast<unsigned>(hundredths));
    return Moment{date, time};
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
