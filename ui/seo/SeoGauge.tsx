// The score ring: the arc grows or shrinks to the new score over 0.7 s, from empty when it
// first shows.
import { useEffect, useState } from 'react';

const RADIUS = 38;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export default function SeoGauge({ score, colour, revision }: { score: number; colour: string; revision: number }) {
  const [drawn, setDrawn] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setDrawn(true));
    return () => cancelAnimationFrame(frame);
  }, []);
  const shown = drawn ? Math.min(100, Math.max(0, score)) : 0;
  return (
    // `data-revision` changes with every report drawn, equal scores included.
    <div data-testid="seo-donut-score" data-revision={revision} className="relative h-24 w-24 shrink-0">
      <svg viewBox="0 0 100 100" className="h-full w-full -rotate-90" aria-hidden="true">
        <circle cx="50" cy="50" r={RADIUS} fill="none" stroke="#f1f3f9" strokeWidth="8" />
        <circle
          cx="50"
          cy="50"
          r={RADIUS}
          fill="none"
          stroke={colour}
          strokeWidth="8"
          strokeLinecap="round"
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - shown / 100)}
          style={{ transition: 'stroke-dashoffset 0.7s ease-out, stroke 0.7s' }}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span className="text-2xl leading-none font-bold text-slate-900">{score}</span>
        <span className="text-[10px] font-medium text-slate-400">/100</span>
      </div>
    </div>
  );
}
