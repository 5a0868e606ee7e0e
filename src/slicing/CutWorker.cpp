/*
 * Computes plane cuts and hands the results back through mailboxes. Cut either runs CutProc at
 * once or queues the job for the pool, and both ways end in Post, where the result waits for
 * TakeAll. Acquire and Release count the users that keep the threads alive; a job queued while
 * there are none is computed by the caller. The pool and each mailbox have their own lock, and no
 * pool lock is held during a cut.
 */
#include "slicing/CutWorker.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

namespace holdrun {

// ---- mailbox ----

void CutMailbox::Post(CutResult&& result) {
    std::lock_guard<std::mutex> guard(lock);
    // Checked under the same lock that Close takes, so no result can slip in after the lists were
    // emptied.
    if (closed) return;
    (result.success ? _cuttedInfoList : _failedCutInfoList).push_back(std::move(result));
}

void CutMailbox::TakeAll(std::vector<CutResult>& cutted, std::vector<CutResult>& failed) {
    std::lock_guard<std::mutex> guard(lock);
    // Appends, so whatever the caller's vectors already hold stays in them.
    for (CutResult& r : _cuttedInfoList) cutted.push_back(std::move(r));
    for (CutResult& r : _failedCutInfoList) failed.push_back(std::move(r));
    _cuttedInfoList.clear();
    _failedCutInfoList.clear();
}

void CutMailbox::Close() {
    std::lock_guard<std::mutex> guard(lock);
    closed = true;
    _cuttedInfoList.clear();
    _failedCutInfoList.clear();
}

bool CutMailbox::HasResults() {
    std::lock_guard<std::mutex> guard(lock);
    return !_cuttedInfoList.empty() || !_failedCutInfoList.empty();
}

// ---- worker ----

void CutWorker::Cut(CutJob&& job) {
    if (UseThreads)
        ThreadHandler::EnqueueTask(std::move(job));
    else
        CutProc(job, _meshCut);
}

void CutWorker::CutProc(CutJob& job, slicing::MeshCut& meshCut) {
    CutResult result;
    // Set before anything can fail, so that a failed cut can still be matched to its request.
    result.requestId = job.requestId;
    try {
        // An unusable plane counts as a failed cut and MeshCut is not run.
        result.success = job.plane.IsUsable() && meshCut.Cut(job.snapshot, job.plane, result.pieces);
    } catch (const std::exception&) {
        // Out of memory on a huge body, most likely: the cut fails, the race goes on.
        result.success = false;
        result.crashed = true;
    }
    if (result.success) {
        if (job.hullPiece == 0 || job.hullPiece == 1) {
            const auto i = static_cast<size_t>(job.hullPiece);
            HullPoints(result.pieces[i].Vertices, result.hullPoints[i]);
        }
    } else {
        // Drops anything a failed cut had already written, so a failure carries no half-built
        // pieces.
        result.pieces = {};
    }
    job.mailbox->Post(std::move(result));
}

void CutWorker::HullPoints(const std::vector<glm::vec3>& vertices, std::vector<glm::vec3>& out) {
    // The 14 directions to the faces and corners of a cube.
    static const std::vector<glm::vec3> directions = [] {
        std::vector<glm::vec3> d;
        // Of the 26 non-zero combinations, the 12 with exactly two non-zero parts point at edges
        // and are left out, leaving 6 faces and 8 corners.
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z)
                    if ((x != 0) + (y != 0) + (z != 0) != 2 && (x || y || z))
                        d.push_back(glm::normalize(glm::vec3(x, y, z)));
        return d;
    }();
    out.clear();
    if (vertices.empty()) return;
    // A piece repeats each corner in every triangle around it, so one corner a triangle sees them all.
    constexpr size_t kStride = 3;
    for (const glm::vec3& dir : directions) {
        float best = -std::numeric_limits<float>::infinity();
        size_t at = 0;
        for (size_t v = 0; v < vertices.size(); v += kStride) {
            const float s = glm::dot(vertices[v], dir);
            if (s > best) {
                best = s;
                at = v;
            }
        }
        // One corner is often the farthest along several directions; it is kept once, so at most
        // 14 points come out, and 8 for an axis-aligned box.
        if (std::find(out.begin(), out.end(), vertices[at]) == out.end()) out.push_back(vertices[at]);
    }
}

// ---- threads ----

struct ThreadHandler::Pool {
    std::mutex lock;
    std::condition_variable putNotification;
    std::deque<CutJob> taskQueue;
    std::vector<std::thread> threadPool;
    int users = 0;
    bool stop = false;

    // Destroying a std::thread that is still joinable ends the program, so the threads are joined
    // first.
    ~Pool() { Join(); }

    void Start() {
        const unsigned cores = std::thread::hardware_concurrency();
        // Leaves one core free: 8 cores give 2 threads and 2 give 1. An unknown count is reported
        // as 0, which also gives 1.
        const int count = std::clamp(static_cast<int>(cores) - 1, 1, kMaxThreads);
        // An earlier Join left this true, and new threads would return at once.
        stop = false;
        for (int i = 0; i < count; ++i) threadPool.emplace_back([this, i] { Loop(i); });
    }

    // Jobs still queued are dropped without a result, while one being computed is finished first.
    // Call it without holding the lock: it takes the lock itself and waits for threads that need
    // it.
    void Join() {
        {
            std::lock_guard<std::mutex> guard(lock);
            stop = true;
            taskQueue.clear();
        }
        putNotification.notify_all();
        for (std::thread& t : threadPool) t.join();
        threadPool.clear();
    }

    void Loop(int index) {
        // Linux keeps 15 characters of a thread's name.
        const std::string name = "holdrun-cut-" + std::to_string(index);
        pthread_setname_np(pthread_self(), name.c_str());
        // One per thread for its whole life, so cuts running side by side share no working state.
        slicing::MeshCut meshCut;
        for (;;) {
            CutJob job;
            {
                std::unique_lock<std::mutex> guard(lock);
                // The condition is tested before sleeping and after each wake-up, so neither a job
                // queued earlier nor a spurious wake-up causes trouble.
                putNotification.wait(guard, [this] { return stop || !taskQueue.empty(); });
                if (stop) return;
                job = std::move(taskQueue.front());
                taskQueue.pop_front();
            }
            CutWorker::CutProc(job, meshCut);
        }
    }
};

ThreadHandler::Pool& ThreadHandler::Get() {
    static Pool pool;
    return pool;
}

void ThreadHandler::Acquire() {
    Pool& p = Get();
    std::lock_guard<std::mutex> guard(p.lock);
    // Threads started here block on the lock until Acquire returns.
    if (p.users++ == 0 && p.threadPool.empty()) p.Start();
}

void ThreadHandler::Release() {
    Pool& p = Get();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        // A Release without a matching Acquire is ignored, so the count never goes below zero.
        if (p.users == 0 || --p.users > 0) return;
    }
    p.Join();
}

void ThreadHandler::EnqueueTask(CutJob&& job) {
    Pool& p = Get();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        if (!p.threadPool.empty()) {
            p.taskQueue.push_back(std::move(job));
            p.putNotification.notify_one();
            return;
        }
    }
    // Nobody holds the threads: compute here rather than lose the cut.
    static slicing::MeshCut meshCut;
    CutWorker::CutProc(job, meshCut);
}

int ThreadHandler::ThreadCount() {
    Pool& p = Get();
    std::lock_guard<std::mutex> guard(p.lock);
    return static_cast<int>(p.threadPool.size());
}

}  // namespace holdrun
