// A fixed set of worker threads that share the render thread's work on one
// frame: the caller runs tasks too and returns when every task has run.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class WorkerPool {
public:
  typedef void (*task_fn)(void *ctx, int task);
  // Most threads that ever work on one frame, the caller included.
  static constexpr int max_workers = 8;

  // Runs fn(ctx, t) for every t in 0..tasks-1 on up to `workers` threads,
  // the calling one among them, and returns when all have run. Threads
  // missing for that number are made here, once; they are never stopped.
  // One caller at a time. A pool is never destroyed: its threads outlive
  // every frame, and an exit that comes while one is composed must not
  // tear down what they wait on.
  void run(int workers, int tasks, task_fn fn, void *ctx);

private:
  void loop(int index, uint64_t seen);
  void drain();

  std::mutex m_lock;
  std::condition_variable m_start, m_done;
  int m_started = 0;  // threads made so far
  // Written under m_lock before a generation starts, read by the workers
  // after they have seen it.
  uint64_t m_generation = 0;
  int m_active = 0;  // threads of m_threads that take part in this run
  int m_busy = 0;    // of those, the ones still running tasks
  task_fn m_fn = nullptr;
  void *m_ctx = nullptr;
  int m_tasks = 0;
  std::atomic<int> m_next{0};
};
