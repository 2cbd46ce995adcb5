/*
 * Draws the given images into one PNG, a grid of square cells over a checkerboard that shows
 * through where an image is transparent.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
/* usage: sheet out.png cell cols bgmode files... */
int main(int argc,char**argv){
  if(argc<6)return 1;
  SDL_Init(0); IMG_Init(IMG_INIT_PNG);
  int cell=atoi(argv[2]), cols=atoi(argv[3]), bg=atoi(argv[4]);
  /* Rounds up: 7 files in 3 columns need 3 rows. */
  int n=argc-5, rows=(n+cols-1)/cols;
  SDL_Surface*out=SDL_CreateRGBSurfaceWithFormat(0,cols*cell,rows*cell,32,SDL_PIXELFORMAT_RGBA32);
  for(int y=0;y<rows*cell;y++)for(int x=0;x<cols*cell;x++){
    int c=((x/12+y/12)&1)?(bg?0x70:0xd0):(bg?0x60:0xe8);
    SDL_Rect r={x,y,1,1}; SDL_FillRect(out,&r,SDL_MapRGB(out->format,c,c,c+(bg?10:0)));
  }
  for(int i=0;i<n;i++){
    SDL_Surface*s=IMG_Load(argv[5+i]);
    /* A file that fails to load leaves its cell empty, and the others keep their places. */
    if(!s){fprintf(stderr,"FAIL %s: %s\n",argv[5+i],IMG_GetError());continue;}
    printf("%s %dx%d\n",argv[5+i],s->w,s->h);
    SDL_Surface*c=SDL_ConvertSurfaceFormat(s,SDL_PIXELFORMAT_RGBA32,0);
    SDL_SetSurfaceBlendMode(c,SDL_BLENDMODE_BLEND);
    /* Fits the longer side with 4 pixels free at each edge, enlarging at most 4 times: in a cell
       of 72, a 32x16 image is doubled to 64x32. */
    double sc=(double)(cell-8)/(s->w>s->h?s->w:s->h); if(sc>4)sc=4;
    int w=(int)(s->w*sc),h=(int)(s->h*sc);
    SDL_Rect d={ (i%cols)*cell+(cell-w)/2,(i/cols)*cell+(cell-h)/2,w,h};
    if(sc==1.0) SDL_BlitSurface(c,NULL,out,&d); else SDL_BlitScaled(c,NULL,out,&d);
    SDL_FreeSurface(s);SDL_FreeSurface(c);
  }
  IMG_SavePNG(out,argv[1]);
  return 0;
}
