// What each copy button puts on the clipboard (a blank line is two line feeds).
import type { EmailNewsletter, SocialPost, VideoScript } from '../bridge';

// The whole script, members in their fixed order, each scene as the AI wrote it.
export function videoScriptText(script: VideoScript): string {
  const { title, hook, targetDuration, scenes, callToAction, hashtags } = script;
  return JSON.stringify({ title, hook, targetDuration, scenes, callToAction, hashtags }, null, 2);
}

export function socialPostText(post: SocialPost): string {
  return `${post.hook}\n\n${post.body}\n\n👉 ${post.callToAction}\n\n${post.hashtags.join(' ')}`;
}

// Neither the subject lines nor the pre-header nor the link hint.
export function newsletterText(mail: EmailNewsletter): string {
  return `${mail.greeting}\n\n${mail.body}\n\n👉 ${mail.callToAction.buttonText}\n\n${mail.signOff}`;
}
