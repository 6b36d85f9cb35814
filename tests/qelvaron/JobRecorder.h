#pragma once
// Records the job callbacks in the order they arrive, and on which threads.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"

namespace qeltest {

struct JobRecorder {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<std::string> Events;
  std::set<std::thread::id> Threads;
  bool Done = false;
  std::vector<std::string> Infos;  // information texts, once RecordInfos was called
  // Runs on the engine's thread for every event, after it is recorded.
  std::function<void(const std::string&)> Hook;

  // Job done is signalled last and under the lock: once the waiter wakes, the
  // engine's thread touches the recorder no more.
  void Add(const std::string& event) {
    {
      std::lock_guard lock(Mutex);
      Threads.insert(std::this_thread::get_id());
      if (event != "process" || Events.empty() || Events.back() != "process") Events.push_back(event);
    }
    if (Hook) Hook(event);
    std::lock_guard lock(Mutex);
    Done = Done || event == "jobdone";
    Changed.notify_all();
  }

  // The limit only guards against a job that never ends: a loaded machine writing gigabytes
  // may take minutes.
  bool WaitDone() {
    std::unique_lock lock(Mutex);
    return Changed.wait_for(lock, std::chrono::minutes(5), [this] { return Done; });
  }

  void Reset() {
    std::lock_guard lock(Mutex);
    Events.clear();
    Done = false;
  }

  static std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out.push_back(static_cast<char>(*text));
    return out;
  }

  static JobRecorder& Of(void* user) { return *static_cast<JobRecorder*>(user); }

  void RecordInfos(const Library& engine) {
    engine.Call<int32_t>(
        "SetInfoTextEventCallback",
        +[](const char16_t* text, int32_t, void* u) {
          std::lock_guard lock(Of(u).Mutex);
          Of(u).Infos.push_back(Utf8(text));
        },
        int32_t{0}, static_cast<void*>(this));
  }

  void Register(const Library& engine) {
    void* user = this;
    engine.Call<int32_t>(
        "SetProcessEventCallback", +[](float, float, float, double, double, void* u) { Of(u).Add("process"); }, user);
    engine.Call<int32_t>(
        "SetBurnFileEventCallback", +[](const char16_t* t, void* u) { Of(u).Add("file:" + Utf8(t)); }, user);
    engine.Call<int32_t>(
        "SetStartVerifyEventCallback", +[](void* u) { Of(u).Add("startverify"); }, user);
    engine.Call<int32_t>(
        "SetVerifyFileEventCallback", +[](const char16_t* t, void* u) { Of(u).Add("verifyfile:" + Utf8(t)); }, user);
    engine.Call<int32_t>(
        "SetVerifyErrorEventCallback",
        +[](const char16_t* t, const char16_t*, void* u) { Of(u).Add("verifyerror:" + Utf8(t)); }, user);
    engine.Call<int32_t>(
        "SetVerifyDoneEventCallback", +[](int32_t n, void* u) { Of(u).Add("verifydone:" + std::to_string(n)); }, user);
    engine.Call<int32_t>(
        "SetFinalizeEventCallback", +[](void* u) { Of(u).Add("finalize"); }, user);
    engine.Call<int32_t>(
        "SetBurnDoneEventCallback", +[](const char16_t* t, void* u) { Of(u).Add("burndone:" + Utf8(t)); }, user);
    engine.Call<int32_t>(
        "SetEraseDoneEventCallback", +[](const char16_t* t, void* u) { Of(u).Add("erasedone:" + Utf8(t)); }, user);
    engine.Call<int32_t>(
        "SetJobDoneEventCallback", +[](void* u) { Of(u).Add("jobdone"); }, user);
  }
};

}  // namespace qeltest
