#include "core/platform/audio/output_format.h"

#include <QMediaDevices>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <windows.h>

namespace mirvale {

namespace {

template<typename T>
struct Released
{
    T *p = nullptr;
    ~Released()
    {
        if (p)
            p->Release();
    }
};

// The shared-mode mix format of the default output endpoint, or an invalid format.
QAudioFormat mixFormat()
{
    Released<IMMDeviceEnumerator> enumerator;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void **>(&enumerator.p))))
        return {};
    Released<IMMDevice> device;
    if (FAILED(enumerator.p->GetDefaultAudioEndpoint(eRender, eConsole, &device.p)))
        return {};
    Released<IAudioClient> client;
    if (FAILED(device.p->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void **>(&client.p))))
        return {};
    WAVEFORMATEX *wave = nullptr;
    if (FAILED(client.p->GetMixFormat(&wave)) || !wave)
        return {};
    QAudioFormat format;
    format.setSampleRate(int(wave->nSamplesPerSec));
    format.setChannelCount(wave->nChannels);
    bool isFloat = wave->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    if (wave->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        const auto *extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE *>(wave);
        // The subtype GUIDs carry the plain format tag in their first field.
        isFloat = extensible->SubFormat.Data1 == WAVE_FORMAT_IEEE_FLOAT;
    }
    if (isFloat && wave->wBitsPerSample == 32)
        format.setSampleFormat(QAudioFormat::Float);
    else if (wave->wBitsPerSample == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else if (wave->wBitsPerSample == 32)
        format.setSampleFormat(QAudioFormat::Int32);
    CoTaskMemFree(wave);
    return format;
}

} // namespace

QAudioFormat outputFormatFor(const QAudioDevice &device)
{
    // Qt's Windows output converts any other format through Media Foundation's resampler; in the
    // mix format itself the samples go to the audio engine as they are.
    QAudioFormat format = mixFormat();
    if (format.isValid() && format.sampleFormat() != QAudioFormat::Unknown)
        return format;
    return device.preferredFormat();
}

void prepareOutputThread()
{
    // The audio endpoints are free-threaded COM objects; the output's thread joins the multithreaded
    // apartment for them.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

} // namespace mirvale
