// Box2D times every step, island and TOI pass with b2Timer for its b2Profile, which nothing here
// reads; on Linux each of those is a gettimeofday call (several per kinematic shot a step).
// These definitions take the place of the shared library's: libbox2d calls b2Timer's members
// through its PLT, and the dynamic linker binds such a call to the executable's definition of
// the symbol when there is one (ELF symbol interposition). b2World::GetProfile therefore reads
// zeros. Linked statically, the library's b2_timer.o is simply never pulled in.

#include <box2d/b2_timer.h>

b2Timer::b2Timer() {
    Reset();
}

void b2Timer::Reset() {
    m_start_sec = 0;
    m_start_usec = 0;
}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
