// SPDX-License-Identifier: MIT
#pragma once
// A behaviour of which exactly one exists: found in the scene or created on first use, and kept
// across scene loads when created here.
#include <mutex>
#include <string>

#include "platform/core/engine.h"

namespace irorov {

template <class T>
class Singleton : public Behaviour {
  public:
    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            if (!Engine::hasCurrent()) return nullptr;
            Engine& e = Engine::current();
            int found = 0;
            for (Object* o : e.sceneOrder())
                if (T* t = o->get<T>()) {
                    if (!_instance) _instance = t;
                    ++found;
                }
            if (found > 1) return _instance;
            if (!_instance) {
                Object& o = e.create("(singleton) " + T::typeName());
                e.surviveLoads(o);
                _instance = &o.add<T>();
            }
        }
        return _instance;
    }
    // A new engine (a test) starts from scratch.
    static void resetForTests() {
        _instance = nullptr;
        applicationIsQuitting = false;
    }

  protected:
    void onDestroy() override {
        if (_instance == this) {
            _instance = nullptr;
            applicationIsQuitting = true;
        }
    }

  private:
    static inline T* _instance = nullptr;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace irorov
