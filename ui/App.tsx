import StartupGate from './storage/StartupGate';

export default function App() {
  return <StartupGate />;
}
