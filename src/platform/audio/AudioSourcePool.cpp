/*
 * Builds several sources on one object and hands them out in rotation, with the cursor moving past
 * each source that Next returns.
 */
#include "platform/audio/AudioSourcePool.h"

#include "platform/core/GameObject.h"

namespace holdrun {

AudioSourcePool AudioSourcePool::Fill(GameObject& holder, const std::shared_ptr<const AudioClip>& clip,
                                      int count, float volume) {
    AudioSourcePool pool;
    for (int i = 0; i < count; ++i) {
        auto* s = holder.AddComponent<AudioSource>();
        s->clip = clip;
        s->volume = volume;
        pool.sources.emplace_back(s);
    }
    return pool;
}

AudioSource* AudioSourcePool::Next() {
    const size_t n = sources.size();
    AudioSource* oldest = nullptr;
    size_t oldestAt = 0;
    for (size_t k = 0; k < n; ++k) {
        // The cursor may equal n after the last source was taken; the modulo wraps it, and an
        // empty pool never gets here.
        const size_t i = (cursor + k) % n;
        AudioSource* s = sources[i].Get();
        if (!s) continue;
        if (!s->isPlaying()) {
            cursor = i + 1;
            return s;
        }
        // The lowest play order started longest ago, so it is the one to cut off.
        if (!oldest || s->lastPlayOrder() < oldest->lastPlayOrder()) {
            oldest = s;
            oldestAt = i;
        }
    }
    if (oldest) cursor = oldestAt + 1;
    return oldest;
}

void AudioSourcePool::Stop() {
    for (auto& h : sources)
        if (AudioSource* s = h.Get()) s->Stop();
}

}  // namespace holdrun
