// The beep and the error box's tone: short, soft tones, well below a system
// alert's loudness.
page.sound = (() => {
    'use strict';

    let audio = null;

    // Sound may start only after a gesture of the user's: each one wakes it.
    const wake = () => {
        if (!audio) {
            const Context = window.AudioContext ?? window.webkitAudioContext;
            if (!Context) return;
            audio = new Context();
        }
        if (audio.state === 'suspended') audio.resume();
    };

    const tone = (frequency, type, seconds, volume) => {
        if (!audio) return;
        const now = audio.currentTime;
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = type;
        oscillator.frequency.value = frequency;
        gain.gain.setValueAtTime(volume, now);
        gain.gain.exponentialRampToValueAtTime(0.001, now + seconds);
        oscillator.connect(gain);
        gain.connect(audio.destination);
        oscillator.start(now);
        oscillator.stop(now + seconds);
    };

    const beep = () => tone(880, 'sine', 0.18, 0.12);
    // As the system's error box sounds.
    const errorTone = () => tone(330, 'triangle', 0.3, 0.15);

    return { wake, beep, errorTone };
})();
