/*
 * Advances a time by the frame's seconds and writes it into a text field. setTime fixes the two
 * ends and the direction, and tick then runs until the current time equals the final one.
 */
#include "lib/widgets/text/timer.hpp"

#include "lib/utils/time_utils.hpp"
#include "platform/display/text_field.hpp"

namespace lib {

Timer::Timer(platform::TextField& textField, std::optional<std::string> finalText)
    : finalText(std::move(finalText)), m_field(textField.handle()), m_frames(&textField) {
    m_frames.frame = [this](double seconds) { tick(seconds); };
}

Timer::~Timer() { dispose(); }

void Timer::setTime(double ms, double finalMs) {
    m_current = m_initial = ms;
    m_final = finalMs;
    m_direction = m_initial > m_final ? -1 : 1;
    show();
}

double Timer::progress() const {
    double span = m_final - m_initial;
    return span == 0 ? 0 : m_current / span;
}

void Timer::dispose() {
    signalUpdate.removeAll();
    signalComplete.removeAll();
    m_frames.dispose();
}

// The exact comparison works because tick assigns m_final itself on arrival.
std::string Timer::textFor(double ms) const {
    if (finalText && ms == m_final) return *finalText;
    if (format) return format(ms);
    return TimeUtils::clock(ms);
}

void Timer::show() {
    if (auto* field = static_cast<platform::TextField*>(m_field.get())) field->setText(textFor(m_current));
}

void Timer::tick(double seconds) {
    if (m_paused || m_current == m_final) return;
    m_current += m_direction * seconds * 1000;
    signalUpdate.dispatch();
    // Multiplying by the direction lets one test serve both ways: counting down to 0, a current
    // value of -16 gives 16 >= 0.
    if (m_direction * m_current >= m_direction * m_final) {
        m_current = m_final;
        signalComplete.dispatch();
    }
    show();
}

}
