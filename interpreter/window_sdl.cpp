/*
 * Runs the machine in an SDL window at the requested frame rate. Each pass of the loop handles key
 * events, runs one frame of instructions unless paused, and queues a frame of tone. It then draws
 * the screen, sampled the same way as the text form, and once a second puts the instruction rate
 * in the title. Finally it sleeps until the next frame is due. SdlSession, the window, renderer
 * and texture handles, and Tone are locals, so their SDL resources are released in reverse order
 * whenever run_in_window returns or throws.
 */
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/window.hpp"

namespace tarnel::run {
namespace {

// The keypad's keys on the keyboard, row by row as on the COSMAC VIP: 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F.
constexpr std::array<std::pair<SDL_Scancode, std::uint8_t>, 16> keypad = {{
    {SDL_SCANCODE_1, 0x1},
    {SDL_SCANCODE_2, 0x2},
    {SDL_SCANCODE_3, 0x3},
    {SDL_SCANCODE_4, 0xC},
    {SDL_SCANCODE_Q, 0x4},
    {SDL_SCANCODE_W, 0x5},
    {SDL_SCANCODE_E, 0x6},
    {SDL_SCANCODE_R, 0xD},
    {SDL_SCANCODE_A, 0x7},
    {SDL_SCANCODE_S, 0x8},
    {SDL_SCANCODE_D, 0x9},
    {SDL_SCANCODE_F, 0xE},
    {SDL_SCANCODE_Z, 0xA},
    {SDL_SCANCODE_X, 0x0},
    {SDL_SCANCODE_C, 0xB},
    {SDL_SCANCODE_V, 0xF},
}};

constexpr int audio_rate = 44100;
constexpr int tone_hertz = 440;
constexpr std::int16_t tone_level = 3000;

// Pairs SDL_Init with SDL_Quit; it is created first in run_in_window so it outlives every window
// and audio object. Copying is deleted so SDL_Quit runs once.
struct SdlSession {
    SdlSession() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowError{std::string("cannot open a window: ") + SDL_GetError()};
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// Lets unique_ptr release each SDL object with its own destroy function.
template <typename T, void (*destroy)(T*)>
struct SdlDeleter {
    void operator()(T* object) const { destroy(object); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;

// A square wave queued a frame at a time while the sound timer runs; no sound device, no tone.
class Tone {
public:
    // At 60 frames per second a frame is 44100 / 60 = 735 samples. If the audio subsystem or
    // device cannot be opened, device_ stays 0 and play_frame does nothing.
    explicit Tone(unsigned frame_rate) : samples_per_frame_(audio_rate / static_cast<int>(frame_rate)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec wanted{};
        wanted.freq = audio_rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        // An SDL audio device opens paused; unpausing it lets queued samples play as soon as they
        // arrive.
        if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    }
    ~Tone() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
    }
    Tone(const Tone&) = delete;
    Tone& operator=(const Tone&) = delete;

    // At 735 samples per frame the limit is 2 × 735 × 2 = 2940 bytes; with more than that queued,
    // no frame is added. A frame is also skipped when the tone is off, which lets the queue drain.
    void play_frame(bool on) {
        // Two frames queued at most, so the tone stops when the timer does.
        if (device_ == 0 || !on ||
            SDL_GetQueuedAudioSize(device_) > 2u * static_cast<unsigned>(samples_per_frame_) * sizeof(std::int16_t))
            return;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(samples_per_frame_));
        // Integer division gives 44100 / 440 / 2 = 50 samples per half period, a 100-sample cycle
        // of 441 Hz.
        const int half_period = audio_rate / tone_hertz / 2;
        for (std::int16_t& sample : samples) {
            // phase_ carries over between frames, so the square wave continues without a jump at
            // frame boundaries.
            sample = (phase_ / half_period) % 2 == 0 ? tone_level : static_cast<std::int16_t>(-tone_level);
            phase_ = (phase_ + 1) % (2 * half_period);
        }
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    }

private:
    int samples_per_frame_;
    SDL_AudioDeviceID device_ = 0;
    int phase_ = 0;
};

}  // namespace

bool window_available() { return true; }

Machine run_in_window(const WindowRequest& request) {
    const SdlSession session;
    const int step = request.extended_screen ? 1 : 2;
    const int width = display_width / step, height = display_height / step;
    const WindowHandle window(SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                               width * static_cast<int>(request.scale),
                                               height * static_cast<int>(request.scale), 0));
    if (!window) throw WindowError{std::string("cannot open a window: ") + SDL_GetError()};
    const RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer) throw WindowError{std::string("cannot draw in the window: ") + SDL_GetError()};
    const TextureHandle texture(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) throw WindowError{std::string("cannot draw in the window: ") + SDL_GetError()};
    Tone tone(request.frame_rate);

    Machine machine = request.start();
    std::vector<std::uint32_t> image(static_cast<std::size_t>(width * height));
    bool paused = false;
    unsigned frame = 0;  // since the start or the last reset, for the trace
    const Uint64 ticks_per_frame = SDL_GetPerformanceFrequency() / request.frame_rate;
    Uint64 next_frame = SDL_GetPerformanceCounter();
    Uint64 second_start = next_frame;
    std::uint64_t instructions_at_second = 0;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) return machine;
            if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Scancode code = event.key.keysym.scancode;
            // Keypad keys reach the machine on every press and release, repeats included; the
            // control keys below act only on a fresh press.
            for (const auto& [scancode, key] : keypad)
                if (scancode == code) machine.set_key(key, down);
            if (!down || event.key.repeat != 0) continue;
            if (code == SDL_SCANCODE_ESCAPE) return machine;
            if (code == SDL_SCANCODE_P) paused = !paused;
            // Runs a single instruction outside a frame, so the trace's frame number does not
            // change.
            if (code == SDL_SCANCODE_N && paused) machine.step(request.observer);
            if (code == SDL_SCANCODE_F5) {
                // Replaces the machine with a fresh one from request.start and restarts the frame
                // count; pausing is left as it was.
                machine = request.start();
                frame = 0;
            }
        }
        if (!paused) {
            if (request.trace != nullptr) request.trace->start_frame(frame);
            machine.run_frame(request.instructions_per_frame, request.observer);
            ++frame;
        }
        // This is checked even while paused, because a step taken with N can also end the program.
        if (machine.state() == MachineState::exited || machine.state() == MachineState::stopped) return machine;
        tone.play_frame(!paused && machine.sound_on());

        // Each window pixel is the buffer pixel at (x × step, y × step), drawn opaque white when
        // lit and opaque black otherwise.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image[static_cast<std::size_t>(y * width + x)] =
                    machine.pixels()[static_cast<std::size_t>(y * step * display_width + x * step)] != 0 ? 0xFFFFFFFF
                                                                                                         : 0xFF000000;
        SDL_UpdateTexture(texture.get(), nullptr, image.data(), width * static_cast<int>(sizeof(std::uint32_t)));
        SDL_RenderClear(renderer.get());
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer.get());

        const Uint64 now = SDL_GetPerformanceCounter();
        // Once at least a second has passed, the title shows the instructions run since the last
        // update, or "paused".
        if (now - second_start >= SDL_GetPerformanceFrequency()) {
            const std::uint64_t speed = machine.instructions_run() - instructions_at_second;
            const std::string title =
                request.title + (paused ? " - paused" : " - " + std::to_string(speed) + " instructions/s");
            SDL_SetWindowTitle(window.get(), title.c_str());
            second_start = now;
            instructions_at_second = machine.instructions_run();
        }
        // next_frame advances by a fixed amount so the frame rate holds over time. When the loop
        // falls behind, it resets to now instead of running extra frames to catch up. The wait is
        // converted from counter ticks to milliseconds.
        next_frame += ticks_per_frame;
        if (next_frame > now)
            SDL_Delay(static_cast<Uint32>((next_frame - now) * 1000 / SDL_GetPerformanceFrequency()));
        else
            next_frame = now;
    }
}

}  // namespace tarnel::run
