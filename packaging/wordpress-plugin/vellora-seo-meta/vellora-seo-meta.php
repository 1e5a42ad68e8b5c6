<?php
/**
 * Plugin Name:       Vellora SEO Meta
 * Description:       Lets Vellora write the SEO title, meta description and focus keyword of Yoast SEO and Rank Math through the REST API when it publishes a post.
 * Version:           1.0.0
 * Requires at least: 5.6
 * Requires PHP:      7.4
 * Author:            The Vellora developers
 * License:           GPL-2.0-or-later
 * License URI:       https://www.gnu.org/licenses/gpl-2.0.html
 * Text Domain:       vellora-seo-meta
 *
 * Copyright 2026 The Vellora developers.
 *
 * This program is free software; you can redistribute it and/or modify it under the terms of
 * the GNU General Public License as published by the Free Software Foundation; either version
 * 2 of the License, or (at your option) any later version.
 *
 * This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY;
 * without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.
 * See the GNU General Public License for more details.
 */

// Registers six meta keys of posts and pages for the REST API, nothing else: no settings, no
// requests to anywhere, no data of its own. Without it WordPress refuses to write these keys
// over REST (the Yoast ones start with "_", so WordPress treats them as protected).

if ( ! defined( 'ABSPATH' ) ) {
	exit;
}

/**
 * The keys Yoast SEO and Rank Math read the SEO title, meta description and focus keyword from.
 *
 * @return string[]
 */
function vellora_seo_meta_keys() {
	return array(
		'_yoast_wpseo_title',
		'_yoast_wpseo_metadesc',
		'_yoast_wpseo_focuskw',
		'rank_math_title',
		'rank_math_description',
		'rank_math_focus_keyword',
	);
}

/**
 * Only someone who may edit the post may change its SEO fields.
 *
 * @param bool   $allowed  Whether WordPress would allow it (false for protected keys).
 * @param string $meta_key The meta key.
 * @param int    $post_id  The post the meta belongs to.
 * @param int    $user_id  The user asking.
 * @return bool
 */
function vellora_seo_meta_can_edit( $allowed, $meta_key, $post_id, $user_id ) {
	return user_can( $user_id, 'edit_post', $post_id );
}

function vellora_seo_meta_register() {
	foreach ( array( 'post', 'page' ) as $post_type ) {
		foreach ( vellora_seo_meta_keys() as $meta_key ) {
			register_post_meta(
				$post_type,
				$meta_key,
				array(
					'type'              => 'string',
					'single'            => true,
					// Edit context only: the focus keyword is the writer's own business, and
					// visitors reading a published post over REST get none of the six.
					'show_in_rest'      => array( 'schema' => array( 'context' => array( 'edit' ) ) ),
					'sanitize_callback' => 'sanitize_text_field',
					'auth_callback'     => 'vellora_seo_meta_can_edit',
				)
			);
		}
	}
}

// After the SEO plugins' own registrations (priority 10), so these keys stay visible to REST.
add_action( 'init', 'vellora_seo_meta_register', 20 );
