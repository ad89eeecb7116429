// The hosted copy installs as an app and opens offline through its service
// worker. A copy opened from disk has none: service workers need a server.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service_worker.js')
      .catch((error) => console.warn(`The page will not open offline: ${error.message}`));
  });
}
