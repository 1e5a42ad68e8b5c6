// A ring whose arc is the score's share of the full circle, from the top, in the band's colour.
import { bandTones, scoreBand } from '../library/scoreBands';

const RADIUS = 42;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export default function ScoreGauge({ score }: { score: number }) {
  const fraction = Math.min(Math.max(score, 0), 100) / 100;
  return (
    <div className="relative h-40 w-40">
      <svg viewBox="0 0 100 100" className="h-full w-full -rotate-90" aria-hidden="true">
        <circle cx="50" cy="50" r={RADIUS} fill="none" strokeWidth="8" className="stroke-slate-100" />
        <circle
          cx="50"
          cy="50"
          r={RADIUS}
          fill="none"
          strokeWidth="8"
          strokeLinecap="round"
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - fraction)}
          className={`${bandTones[scoreBand(score)].stroke} transition-[stroke-dashoffset] duration-[800ms]`}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span data-testid="audit-score" className="text-4xl font-extrabold text-slate-900">
          {score}
        </span>
        <span className="text-xs font-semibold text-slate-400">/ 100</span>
      </div>
    </div>
  );
}
