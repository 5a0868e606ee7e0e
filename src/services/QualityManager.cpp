/*
 * Turns a platform into a quality level and hands it to that platform's setter. The first
 * SelectQuality obtains a selector, EvaluateQuality starts its measurement as a routine, and the
 * callback passes the measured level to the second SelectQuality, which finds the setter and calls
 * the matching method. A missing selector or setter is logged and ends the chain with the settings
 * unchanged. SelectedPlatform and SelectedQuality record the last choice, and a new measurement
 * stops the one before it.
 */
#include "services/QualityManager.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "services/AndroidQualitySelector.h"

namespace holdrun {
namespace {

void Write(ELogLevel level, std::string_view message) {
    std::string line = "[Quality Manager]: ";
    line += message;
    Log::Raw(level, line);
}

std::string Quoted(ERuntimePlatform platform) {
    // Built by appending: GCC 12 at -O3 misreports a restrict overlap for a literal + string.
    std::string text(1, '"');
    text += RuntimePlatform::Name(platform);
    text += '"';
    return text;
}

}  // namespace

void QualityManager::Awake() {
    // Without setters a measured level could not be applied, so no measurement is started.
    if (QualitySetters.empty()) {
        Write(ELogLevel::Error, "No quality setters found!");
        return;
    }
    if (ApplyOnAwake) SelectQuality(RuntimePlatform::Current());
}

void QualityManager::DescribeFields(FieldVisitor& v) {
    v.Setting("ApplyOnAwake", ApplyOnAwake);
    v.Reference("QualitySetters", QualitySetters);
}

void QualityManager::SelectQuality(ERuntimePlatform platform) {
    std::shared_ptr<IQualityLevelSelector> selector = GetQualitySelector(platform);
    if (!selector) return;
    // The callback captures this, so the manager must outlive the measurement; it runs as one of
    // the manager's own routines.
    EvaluateQuality(std::move(selector),
                    [this, platform](EVisualQalityLevel level) { SelectQuality(platform, level); });
}

// Only Android has a selector; every other platform logs an error and gets null, which stops
// SelectQuality before any routine starts.
std::shared_ptr<IQualityLevelSelector> QualityManager::GetQualitySelector(ERuntimePlatform platform) {
    if (platform == ERuntimePlatform::Android) return std::make_shared<AndroidQualitySelector>();
    Write(ELogLevel::Error, "Quality selector for platform " + Quoted(platform) + " not found!");
    return nullptr;
}

void QualityManager::EvaluateQuality(std::shared_ptr<IQualityLevelSelector> selector,
                                     QualityCallback onQualityEvaluated) {
    if (!selector) {
        Write(ELogLevel::Error, "Quality selector is null! Quality settings will not be changed.");
        return;
    }
    // Ends a running measurement first, so an older result cannot arrive later and overwrite the
    // new one.
    StopAllRoutines();
    // Copied before the move below, which empties the parameter.
    selectorInUse = selector;
    StartRoutine(Evaluation(std::move(selector), std::move(onQualityEvaluated)));
}

Routine QualityManager::Evaluation(std::shared_ptr<IQualityLevelSelector> selector,
                                   QualityCallback onQualityEvaluated) {
    // Stays Minimum if the selector finishes without reporting a level. It lives in this routine's
    // frame, so the lambda's reference holds across the waits.
    EVisualQalityLevel level = EVisualQalityLevel::Minimum;
    // A selector that fails throws here; the engine logs it and this routine ends with nothing chosen.
    Routine measuring = selector->GetQualityLevel([&level](EVisualQalityLevel l) { level = l; });
    // Run the measurement to its end inside this routine, waiting as it waits.
    Routine::HandleType h = measuring.Release();
    // Wraps the released handle again, so it keeps an owner while h drives it.
    Routine owned(h);
    if (h) {
        h.resume();
        while (!h.done()) {
            auto& p = h.promise();
            switch (p.wait) {
                case ERoutineWait::Seconds:
                    // The promise holds an absolute time, so only the remainder is waited: due at
                    // 2.0 s and now 1.5 s gives 0.5 s.
                    co_await WaitForSeconds(static_cast<float>(Time::ToSeconds(p.until - Time::timeTicks())));
                    break;
                case ERoutineWait::RealSeconds:
                    co_await WaitForSecondsRealtime(
                        static_cast<float>(Time::ToSeconds(p.until - Time::unscaledTimeTicks())));
                    break;
                case ERoutineWait::EndOfFrame:
                    co_await WaitForEndOfFrame();
                    break;
                case ERoutineWait::PhysicsStep:
                    co_await WaitForPhysicsStep();
                    break;
                case ERoutineWait::Condition:
                    co_await WaitUntil(p.condition);
                    break;
                default:
                    // Any other kind of wait becomes one frame.
                    co_await NextFrame();
                    break;
            }
            h.resume();
        }
    }
    Write(ELogLevel::Info, "Selected quality level: " + std::string(VisualQualityName(level)));
    if (onQualityEvaluated) {
        onQualityEvaluated(level);
    } else {
        Write(ELogLevel::Warning, "Quality evaluator callback is null!");
    }
}

void QualityManager::SelectQuality(ERuntimePlatform platform, EVisualQalityLevel quality) {
    // Recorded before the search, so both values change even when no setter is found.
    SelectedPlatform = platform;
    SelectedQuality = quality;
    QualityLevelSetterBase* setter = nullptr;
    for (const auto& s : QualitySetters) {
        if (s && s->Platform() == platform) {
            // The first match wins; empty handles are skipped and later setters for the same
            // platform are not reached.
            setter = s.Get();
            break;
        }
    }
    if (!setter) {
        Write(ELogLevel::Error, "Quality setter for platform " + Quoted(platform) + " not found!");
        return;
    }
    Write(ELogLevel::Info, "Applying quality settings -> " + std::string(RuntimePlatform::Name(platform)) +
                               " (" + std::string(VisualQualityName(quality)) + ")");
    ApplyQuality(setter, SelectedQuality);
}

void QualityManager::ApplyQuality(IQualityLevelSetter* setter, EVisualQalityLevel quality) {
    if (!setter) {
        Write(ELogLevel::Warning, "Quality setter is null! Quality settings will not be changed.");
        return;
    }
    // There is no default case: a value outside the five levels changes nothing.
    switch (quality) {
        case EVisualQalityLevel::Minimum:
            setter->SetMinimum();
            break;
        case EVisualQalityLevel::Low:
            setter->SetLow();
            break;
        case EVisualQalityLevel::Medium:
            setter->SetMedium();
            break;
        case EVisualQalityLevel::High:
            setter->SetHigh();
            break;
        case EVisualQalityLevel::Maximum:
            setter->SetMaximum();
            break;
    }
}

}  // namespace holdrun
