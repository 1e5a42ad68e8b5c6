import { MessageBoxHost } from '../components/messageBox';
import StartupGate from '../storage/StartupGate';
import AppFrame from './AppFrame';

export default function App() {
  return (
    <>
      <StartupGate>
        <AppFrame />
      </StartupGate>
      <MessageBoxHost />
    </>
  );
}
