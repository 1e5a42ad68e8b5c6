import './styles/loadFonts';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './app/App';
import { beginStartup } from './storage/startup';
import './styles/index.css';

beginStartup();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
