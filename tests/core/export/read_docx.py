#!/usr/bin/python3
"""Reads a .docx with python-docx and prints what a reader sees of it as JSON on stdout.

Exit 77 when python-docx is not installed, so the calling test can skip.
"""
import json
import sys

try:
    import docx
    from docx.oxml.ns import qn
except ImportError:
    sys.exit(77)


def run_info(run):
    return {
        "text": run.text,
        "bold": run.bold,
        "italic": run.italic,
        "size": run.font.size.pt if run.font.size is not None else None,
        "color": str(run.font.color.rgb) if run.font.color.type is not None else None,
    }


def paragraph_info(p):
    ppr = p._p.pPr
    num = ppr.numPr if ppr is not None else None
    fmt = p.paragraph_format
    return {
        "style": p.style.name,
        "text": p.text,
        "numId": num.numId.val if num is not None else None,
        "ilvl": num.ilvl.val if num is not None else None,
        "before": fmt.space_before.pt if fmt.space_before is not None else None,
        "after": fmt.space_after.pt if fmt.space_after is not None else None,
        "runs": [run_info(r) for r in p.runs],
    }


def pictures_of(document):
    """Each in-line picture: the paragraph holding it, its shown size and its image part."""
    found = []
    for index, p in enumerate(document.paragraphs):
        for blip in p._p.iter(qn("a:blip")):
            part = document.part.related_parts[blip.get(qn("r:embed"))]
            found.append({"paragraph": index, "contentType": part.content_type, "bytes": len(part.blob)})
    for shape, picture in zip(document.inline_shapes, found):
        picture["width"], picture["height"] = shape.width, shape.height
    return found


def main():
    document = docx.Document(sys.argv[1])
    styles = {}
    for s in document.styles:
        if s.type == docx.enum.style.WD_STYLE_TYPE.PARAGRAPH:
            styles[s.style_id] = s.base_style.style_id if s.base_style is not None else None
    section = document.sections[0]
    numbering = document.part.numbering_part.element
    bullets = [
        lvl.find(qn("w:lvlText")).get(qn("w:val"))
        for lvl in numbering.iter(qn("w:lvl"))
    ]
    core = document.core_properties
    print(json.dumps({
        "styles": styles,
        "paragraphs": [paragraph_info(p) for p in document.paragraphs],
        "bullets": bullets,
        "page": [section.page_width.twips, section.page_height.twips],
        "margins": [section.top_margin.twips, section.right_margin.twips,
                    section.bottom_margin.twips, section.left_margin.twips,
                    section.header_distance.twips, section.footer_distance.twips,
                    section.gutter.twips],
        "author": core.author,
        "lastModifiedBy": core.last_modified_by,
        "revision": core.revision,
        "created": core.created.isoformat() if core.created else None,
        "modified": core.modified.isoformat() if core.modified else None,
        "pictures": pictures_of(document),
    }, ensure_ascii=False))


main()
