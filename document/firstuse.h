#pragma once

#include <memory>

// A part of an object that few objects of its kind use, made on first use: an object without it
// reads the part's defaults and keeps only a null pointer.
template <typename T> class FirstUse
{
public:
    // The part, or its defaults when it was never made.
    const T &get() const
    {
        static const T none;
        return _part ? *_part : none;
    }
    // The part to change, made now if it was not.
    T &own()
    {
        if (!_part)
            _part = std::make_unique<T>();
        return *_part;
    }
    explicit operator bool() const { return bool(_part); }
    T *operator->() const { return _part.get(); }
    T &operator*() const { return *_part; }
    void reset() { _part.reset(); }

private:
    std::unique_ptr<T> _part;
};
